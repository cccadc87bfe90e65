// Top-level windows on an X display: mirrored, titled, stacked, active, dragged and closed by the
// window manager's request.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <gtest/gtest.h>

#include "container_frame.h"
#include "x11_session.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

// Every test gets its own fixture, and with it a fresh X server, screen and user connection. The
// tests call the window API, then poll with WaitFor, because the driver's work goes to the server
// over another connection and may show up later.
class WindowsOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, which uses the screen and the
        // driver without checking them for null.
        ASSERT_TRUE(x.Ready()) << x.Error();
        hab = WinInitialize(0);
    }
    void TearDown() override { WinTerminate(hab); }

    // Searches what is painted at the moment, so the result is empty until the frame has been
    // drawn; wait for it before dereferencing.
    std::optional<DisplayItem> TitleBar(HWND frame)
    {
        return x.FindItem(frame, [](const DisplayItem &i) { return i.kind == ItemKind::TitleBar; });
    }

    wpt::X11Session x;
    HAB hab = 0;
};

TEST_F(WindowsOnScreen, FramesAreMirroredTitledAndGoWithTheirWindows)
{
    HWND first = wpt::ContainerFrame("Projects");
    HWND second = wpt::ContainerFrame("Letters \xE9t\xE9"); // code page 437 bytes, no UTF-8
    ASSERT_TRUE(x.WaitFor(
        [&] { return x.Viewable(x.XWindowOf(first)) && x.Viewable(x.XWindowOf(second)); }));
    // The id is kept because XWindowOf answers 0 once the frame is destroyed, while the last
    // checks still ask the server about the old window.
    unsigned long window = x.XWindowOf(first);
    EXPECT_NE(window, x.XWindowOf(second));
    EXPECT_EQ(x.Property(window, "_NET_WM_NAME"), "Projects");
    EXPECT_EQ(x.Property(window, "WM_NAME"), "Projects");
    EXPECT_EQ(x.Property(window, "_WP_HWND"), std::to_string(first));
    // Byte 0xE9 is the Greek capital theta, U+0398, in code page 437; read as Latin-1 it would be
    // an accented e.
    EXPECT_EQ(x.Property(x.XWindowOf(second), "_NET_WM_NAME"), "Letters \u0398t\u0398");

    // The title follows the frame's text, on the screen and in the title bar.
    ASSERT_TRUE(WinSetWindowText(first, "Drafts"));
    ASSERT_TRUE(x.WaitFor([&] { return x.Property(window, "_NET_WM_NAME") == "Drafts"; }));
    EXPECT_EQ(TitleBar(first)->text, "Drafts");

    ASSERT_TRUE(WinDestroyWindow(first));
    EXPECT_EQ(x.XWindowOf(first), 0u);
    ASSERT_TRUE(x.WaitFor([&] { return !x.Viewable(window); }));
    EXPECT_TRUE(x.Viewable(x.XWindowOf(second)));
}

TEST_F(WindowsOnScreen, TheActiveFrameLooksActiveAndAClickActivatesAnother)
{
    HWND below = wpt::ContainerFrame("Below");
    HWND above = wpt::ContainerFrame("Above"); // made last: active
    ASSERT_TRUE(x.WaitFor([&] { return TitleBar(above) && TitleBar(below); }));
    EXPECT_TRUE(TitleBar(above)->state & screen::kActive);
    EXPECT_FALSE(TitleBar(below)->state & screen::kActive);
    // Both samples lie two pixels in from their bar's corner, so they differ by state and not by
    // place. The value is used again after the click, when the other bar must have taken this
    // colour.
    auto activeColour =
        x.Pixel(x.XWindowOf(above), TitleBar(above)->rect.x + 2, TitleBar(above)->rect.y + 2);
    auto inactiveColour =
        x.Pixel(x.XWindowOf(below), TitleBar(below)->rect.x + 2, TitleBar(below)->rect.y + 2);
    EXPECT_NE(activeColour, inactiveColour);

    // The windows cascade, so the title bar of the one below shows beside the one above.
    DisplayItem bar = *TitleBar(below);
    // ScreenPoint aims at the centre of an item, so a width of 8 puts the click 4 pixels right of
    // the bar's left edge, in the strip the upper window leaves free.
    bar.rect.cx = 8;
    x.Click(x.ScreenPoint(below, bar));
    ASSERT_TRUE(x.WaitFor([&] { return win::host::QueryActive() == below; }));
    ASSERT_TRUE(x.WaitFor([&] { return TitleBar(below)->state & screen::kActive; }));
    EXPECT_FALSE(TitleBar(above)->state & screen::kActive);
    EXPECT_EQ(x.Pixel(x.XWindowOf(below), TitleBar(below)->rect.x + 2, TitleBar(below)->rect.y + 2),
              activeColour);
}

TEST_F(WindowsOnScreen, WithoutAWindowManagerAFrameIsDraggedByItsTitleBar)
{
    HWND frame = wpt::ContainerFrame("Dragged");
    ASSERT_TRUE(x.WaitFor([&] { return TitleBar(frame).has_value(); }));
    unsigned long window = x.XWindowOf(frame);
    // Without a window manager the frame is a direct child of the root, so its attributes are
    // already screen coordinates.
    auto position = [&] {
        XWindowAttributes attributes;
        XGetWindowAttributes(x.user, window, &attributes);
        return std::pair{attributes.x, attributes.y};
    };
    auto [left, top] = position();
    auto [grabX, grabY] = x.ScreenPoint(frame, *TitleBar(frame));
    x.MoveTo({grabX, grabY});
    x.Button(1, true);
    // Both moves are measured from the grab point, so the frame must end 50 and 30 away; adding
    // the two offsets up would give 70 and 40.
    x.MoveTo({grabX + 20, grabY + 10});
    x.MoveTo({grabX + 50, grabY + 30});
    x.Button(1, false);
    x.MoveTo({grabX + 90, grabY + 90}); // the button is up: the frame stays
    ASSERT_TRUE(x.WaitFor([&] {
        return position() == std::pair{left + 50, top + 30};
    })) << position().first
        << "," << position().second;
    // WaitFor stops as soon as the position fits, so the rest of the input is handled here before
    // a second look. A drag that outlived the release would show offsets of 90 and 90.
    x.Settle();
    EXPECT_EQ(position(), (std::pair{left + 50, top + 30}));
}

TEST_F(WindowsOnScreen, TheWheelsButtonsScrollAFolderAndClickNothing)
{
    HWND client = 0;
    ULONG flags = FCF_TITLEBAR;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Many", 0, 0, 0,
                                    &client);
    ASSERT_NE(frame, 0u);
    std::vector<win::host::ContainerRecord> many;
    // Ids count from 1 and indexes from 0, so Object 1 is record 0. The list must be longer than
    // the window can show, or the wheel would have nothing to scroll.
    for (ULONG id = 1; id <= 300; ++id)
        many.push_back({id, "Object " + std::to_string(id), "object"});
    ASSERT_TRUE(win::host::SetContainerRecords(client, many));
    auto record = [&](LONG index) {
        return x.FindItem(frame, [&](const DisplayItem &i) {
            return i.kind == ItemKind::Record && i.index == index;
        });
    };
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.XWindowOf(frame)) && record(1); }));
    // Counts the records of the first row by their equal y. If records 0 to 3 share a y and record
    // 4 lies lower, the loop stops at 4.
    LONG columns = 1;
    while (record(columns) && record(columns)->rect.y == record(0)->rect.y)
        ++columns;
    // The pointer rests on a record, so a wheel button taken for a click would select it and fail
    // the last check.
    x.MoveTo(x.ScreenPoint(frame, *record(0)));
    // X delivers the wheel as button 5 for down and 4 for up. With four records in a row, the top
    // goes from 0 to 4 to 8 and back to 4, which equals the column count.
    for (unsigned button : {5u, 5u, 4u}) {
        x.Button(button, true);
        x.Button(button, false);
    }
    EXPECT_TRUE(x.WaitFor([&] { return win::host::QueryContainer(client)->top == columns; }))
        << "down two rows and up one";
    EXPECT_EQ(win::host::QueryContainer(client)->selection, -1) << "no click reached a record";
}

TEST_F(WindowsOnScreen, TheDesktopWindowFillsTheScreenBelowTheOthersWhichFollowTheModel)
{
    HWND desktop = wpt::ContainerFrame("Desktop");
    HWND folder = wpt::ContainerFrame("Projects");
    HWND other = wpt::ContainerFrame("Letters");
    // Only SWP_ZORDER is set, so the zero position and size are ignored.
    ASSERT_TRUE(WinSetWindowPos(desktop, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    ASSERT_TRUE(win::host::SetBottomWindow(desktop));
    // Activating Projects raises it over Letters, which was made later; hence the order desktop,
    // Letters, Projects expected below.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, folder));
    // The X windows from the bottom up, as the server stacks them.
    auto stacking = [&] {
        // XQueryTree lists the root's children in an array the caller must free. Those that are
        // not viewable are left out, since the root can have unmapped children too.
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<unsigned long> windows;
        XQueryTree(x.user, DefaultRootWindow(x.user), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i)
            if (x.Viewable(children[i]))
                windows.push_back(children[i]);
        if (children)
            XFree(children);
        return windows;
    };
    auto expected = [&] {
        return std::vector<unsigned long>{x.XWindowOf(desktop), x.XWindowOf(other),
                                          x.XWindowOf(folder)};
    };
    ASSERT_TRUE(x.WaitFor([&] { return stacking() == expected(); }));
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x.user, x.XWindowOf(desktop), &attributes));
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, DisplayWidth(x.user, DefaultScreen(x.user)));
    EXPECT_EQ(attributes.height, DisplayHeight(x.user, DefaultScreen(x.user)));

    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, other));
    EXPECT_TRUE(x.WaitFor([&] {
        auto now = stacking();
        return now.size() == 3 && now.back() == x.XWindowOf(other);
    }));
    // Working in the desktop window does not bring it over the others.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, desktop));
    // Without this wait the stacking could be read before the activation has come through, and the
    // check would pass without testing anything.
    ASSERT_TRUE(x.WaitFor([&] { return TitleBar(desktop)->state & screen::kActive; }));
    EXPECT_EQ(stacking().front(), x.XWindowOf(desktop));
}

TEST_F(WindowsOnScreen, TheWindowManagersCloseRequestClosesTheFrame)
{
    HWND frame = wpt::ContainerFrame("Closing");
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.XWindowOf(frame)); }));
    unsigned long window = x.XWindowOf(frame);
    // This only sends a message to the driver's connection; the frame closes when the screen
    // handles it inside WaitFor.
    x.RequestClose(window);
    ASSERT_TRUE(x.WaitFor([&] { return !WinIsWindow(hab, frame); }));
    EXPECT_FALSE(x.Viewable(window));
}

TEST_F(WindowsOnScreen, APopUpMenuIsAboveEverythingAndShowsOnlyItsColumns)
{
    HWND frame = wpt::ContainerFrame("Owner");
    HWND menu = win::host::PopupMenu(
        frame, {{10, "Open", {}}, {0, "Open as", {{21, "Settings", {}}, {22, "Program", {}}}}});
    ASSERT_NE(menu, 0u);
    // The path counts from 0: {1} is "Open as", the entry that has a submenu.
    ASSERT_TRUE(win::host::OpenSubmenu(menu, {1}));
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.XWindowOf(menu)); }));
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x.user, x.XWindowOf(menu), &attributes));
    EXPECT_TRUE(attributes.override_redirect) << "no window manager places it";
    // The submenu's column reaches below the menu's: the corner under the menu's shows nothing.
    int count = 0, ordering = 0;
    XRectangle *rectangles =
        XShapeGetRectangles(x.user, x.XWindowOf(menu), ShapeBounding, &count, &ordering);
    // The right and bottom edges lie outside a rectangle: x 0 with width 10 covers 0 to 9.
    auto shows = [&](int px, int py) {
        for (int i = 0; i < count; ++i)
            if (px >= rectangles[i].x && py >= rectangles[i].y &&
                px < rectangles[i].x + rectangles[i].width &&
                py < rectangles[i].y + rectangles[i].height)
                return true;
        return false;
    };
    std::vector<screen::Rect> columns;
    for (const DisplayItem &item : x.screen->DisplayList(menu))
        if (item.kind == ItemKind::Menu)
            columns.push_back(item.rect);
    ASSERT_EQ(columns.size(), 2u);
    // The corner tested last exists only if the submenu ends lower than the menu.
    ASSERT_GT(columns[1].y + columns[1].cy, columns[0].y + columns[0].cy);
    // With columns of 80 by 40 at (0, 0) and (80, 20), the points are (1, 1) and (158, 58), both
    // inside a column, and then (1, 58), which is under the first column and left of the second.
    EXPECT_TRUE(shows(columns[0].x + 1, columns[0].y + 1));
    EXPECT_TRUE(shows(columns[1].x + columns[1].cx - 2, columns[1].y + columns[1].cy - 2));
    EXPECT_FALSE(shows(columns[0].x + 1, columns[1].y + columns[1].cy - 2));
    XFree(rectangles);
}

} // namespace

TEST_F(WindowsOnScreen, AWindowAnotherClientUnmapsIsHiddenAndOneItDestroysIsClosed)
{
    HWND below = wpt::ContainerFrame("Below");
    HWND frame = wpt::ContainerFrame("Taken"); // made last: active
    ASSERT_TRUE(x.WaitFor(
        [&] { return x.Viewable(x.XWindowOf(frame)) && x.Viewable(x.XWindowOf(below)); }));
    unsigned long window = x.XWindowOf(frame);
    auto hidden = [&] {
        SWP swp{};
        return WinQueryWindowPos(frame, &swp) && (swp.fl & SWP_HIDE);
    };
    // The request comes over the test's connection, so the driver learns of it only through the
    // server's event.
    XUnmapWindow(x.user, window);
    EXPECT_TRUE(x.WaitFor(hidden)) << "the model knows the frame is not shown";
    EXPECT_EQ(win::host::QueryActive(), below) << "the user works on in the window below";
    // Shown again by the program: the same window on the screen.
    ASSERT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_SHOW));
    EXPECT_TRUE(x.WaitFor([&] { return x.Viewable(window); }));
    EXPECT_EQ(x.XWindowOf(frame), window);

    // The driver reports unexpected X errors on stderr, so a request to the destroyed window would
    // leave text here. Capturing starts before the window goes, to miss none.
    testing::internal::CaptureStderr();
    XDestroyWindow(x.user, window);
    EXPECT_TRUE(x.WaitFor([&] { return !WinIsWindow(hab, frame); }))
        << "the frame closes as the platform closes it";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing asked of the gone window";
    EXPECT_TRUE(WinIsWindow(hab, below));
}
