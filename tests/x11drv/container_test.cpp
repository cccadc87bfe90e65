// A folder window on the screen: its records drawn as icons, clicked, double-clicked, opened
// with Enter, and their pop-up menu.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <gtest/gtest.h>

#include "x11_session.h"
#include "x11drv/layout_sizes.h"

namespace {

using x11drv::DisplayItem;
using x11drv::ItemKind;

// What the frame, the container's owner, heard.
struct Heard {
    // One entry for each notification or command. A command leaves the other fields 0, so a
    // nonzero code marks a notification.
    USHORT code = 0; // CN_* for WM_CONTROL, 0 for WM_COMMAND
    ULONG record = 0;
    ULONG byKey = 0;
    USHORT command = 0;
};
// Global because a window procedure is a plain function with no fixture to reach. The entries stay
// in order of arrival.
std::vector<Heard> g_heard;
// The procedure that stood before the subclassing; ListeningFrame hands on to it what it does not
// finish itself.
PFNWP g_frameProc = nullptr;
bool g_closeOnEnter = false;

// Tests count positions from 0 in each column: "Open as" is item 1 of the first column, and
// "Program" is item 1 of its submenu with command 22.
const std::vector<win::host::MenuItem> kMenu = {
    {10, "Open", {}},
    {0, "Open as", {{21, "Settings", {}}, {22, "Program", {}}}},
    {30, "Delete", {}},
};

// Records first and acts afterwards, so an entry is in g_heard even when the action destroys the
// window. Notifications carry their code in the high half of mp1, while a command has its id in
// the low half.
MRESULT ListeningFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL) {
        const auto *notify = static_cast<const NOTIFYRECORDENTER *>(mp2);
        g_heard.push_back({SHORT2FROMMP(mp1), notify->ulRecordId, notify->fKey, 0});
        if (SHORT2FROMMP(mp1) == CN_CONTEXTMENU)
            win::host::PopupMenu(hwnd, kMenu);
        if (SHORT2FROMMP(mp1) == CN_ENTER && g_closeOnEnter) {
            // As the class closes the folder window it was opened from.
            WinSendMsg(hwnd, WM_CLOSE, 0, 0);
            // The frame is gone after WM_CLOSE, so the message must not go on to the old procedure
            // with a dead handle.
            return 0;
        }
    } else if (msg == WM_COMMAND) {
        g_heard.push_back({0, 0, 0, SHORT1FROMMP(mp1)});
    }
    return g_frameProc(hwnd, msg, mp1, mp2);
}

class FolderOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // These globals outlive a fixture; without the reset a test would see what an earlier one
        // heard.
        g_heard.clear();
        g_closeOnEnter = false;
        ASSERT_TRUE(x.Ready()) << x.Error();
        hab = WinInitialize(0);
        ULONG flags = FCF_TITLEBAR;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Folder", 0, 0,
                                   0, &container);
        ASSERT_NE(frame, 0u);
        // Subclassing comes after creation, so messages sent while the window was being made are
        // not recorded.
        g_frameProc = WinSubclassWindow(frame, ListeningFrame);
        ASSERT_NE(g_frameProc, nullptr);
        ASSERT_TRUE(win::host::SetContainerRecords(
            container,
            {{101, "Tessik", "program"}, {102, "Letters", "folder"}, {103, "Notes", "object"}}));
        // Index 2 is the last of the three records. Once it is on display, the tests may look up
        // positions without checking for an empty result.
        ASSERT_TRUE(x.WaitFor([&] { return Record(2).has_value(); }));
    }
    // Runs while the X session member still exists, since the fixture is destroyed after TearDown.
    void TearDown() override { WinTerminate(hab); }

    // Looks up by position, not by id: index 1 is the record with id 102. The result is empty
    // while no such record is drawn.
    std::optional<DisplayItem> Record(LONG index)
    {
        return x.FindItem(frame, [&](const DisplayItem &i) {
            return i.kind == ItemKind::Record && i.index == index;
        });
    }
    // The record must be on display, because the lookup is dereferenced unchecked.
    std::pair<int, int> At(LONG index) { return x.ScreenPoint(frame, *Record(index)); }
    LONG Selection() { return win::host::QueryContainer(container)->selection; }
    // Menus are found as children of the desktop, not of the frame. The result is 0 when none is
    // open, which the tests use to see that a menu is absent.
    HWND Menu()
    {
        for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
            if (win::host::QueryWindowInfo(hwnd)->className == WC_MENU)
                return hwnd;
        return 0;
    }
    // An open submenu's items are found in the same menu window as the first column's, so one
    // handle serves for both.
    std::optional<DisplayItem> MenuItem(HWND menu, const std::string &text)
    {
        return x.FindItem(menu, [&](const DisplayItem &i) {
            return i.kind == ItemKind::MenuItem && i.text == text;
        });
    }

    wpt::X11Session x;
    HAB hab = 0;
    HWND frame = 0, container = 0;
};

TEST_F(FolderOnScreen, RecordsShowTheirTitlesAndIcons)
{
    EXPECT_EQ(Record(0)->text, "Tessik");
    EXPECT_EQ(Record(0)->text2, "program");
    EXPECT_EQ(Record(1)->text2, "folder");
    EXPECT_EQ(Record(2)->id, 103u);
    // The icon is drawn: the middle of its square is not the container's white.
    const DisplayItem folder = *Record(1);
    // Samples halfway across the record and half an icon below the icon's top edge, which lies 2
    // pixels under the record's own.
    EXPECT_NE(x.Pixel(x.driver->XWindowOf(frame), folder.rect.x + folder.rect.cx / 2,
                      folder.rect.y + 2 + x11drv::kIconSize / 2),
              0xFFFFFFu);
}

TEST_F(FolderOnScreen, TheWindowGrowsUntilEveryRecordShowsUpToTheScreensHeight)
{
    // The two counts take the two sides of the limit: 30 records must fit in the window, and 200
    // must push it to exactly the screen's height. The second round reuses the window the first
    // one sized.
    for (ULONG count : {30u, 200u}) {
        std::vector<win::host::ContainerRecord> many;
        for (ULONG id = 1; id <= count; ++id)
            many.push_back({id, "Object " + std::to_string(id), "object"});
        ASSERT_TRUE(win::host::SetContainerRecords(container, many));
        ASSERT_TRUE(x.WaitFor([&] { return Record(count - 1).has_value(); }));
        XWindowAttributes window;
        ASSERT_TRUE(XGetWindowAttributes(x.user, x.driver->XWindowOf(frame), &window));
        int screenHeight = DisplayHeight(x.user, DefaultScreen(x.user));
        EXPECT_LE(window.height, screenHeight) << count;
        if (count == 30) {
            const DisplayItem last = *Record(count - 1);
            // Compares the bottom edge of the last record with the window's height, so a record
            // cut off halfway fails too.
            EXPECT_LE(last.rect.y + last.rect.cy, window.height) << "the last record shows";
        } else {
            EXPECT_EQ(window.height, screenHeight) << count;
        }
    }
}

TEST_F(FolderOnScreen, AClickSelectsAndOnlyADoubleClickOpens)
{
    // The first click is at record 1 in each case. The cases change either the delay or the second
    // target, so each condition of a double-click is broken alone.
    const struct {
        const char *name;
        LONG second;                 // the record of the second click
        unsigned long secondDelayMs; // after the first, by the server's clock
        bool opens;
    } cases[] = {
        {"double-click", 1, 40, true},
        {"two clicks too far apart", 1, 700, false},
        {"two clicks on two records", 2, 40, false},
    };
    // The 600 ms keep this click from pairing with the last one of the case before. It also moves
    // the selection to record 0, so the final check cannot pass on a leftover selection.
    for (const auto &c : cases) {
        // A click on another record, long after the clicks of an earlier case.
        x.Click(At(0), 1, 600);
        x.Settle();
        // Clearing comes after Settle, or a late notification of the preparing click could be
        // counted in this case.
        g_heard.clear();
        x.Click(At(1));
        x.Click(At(c.second), 1, c.secondDelayMs);
        // Two cases expect silence, for which there is no event to wait for, so the input is
        // allowed to settle first.
        x.Settle();
        if (c.opens) {
            ASSERT_EQ(g_heard.size(), 1u) << c.name;
            EXPECT_EQ(g_heard[0].code, CN_ENTER) << c.name;
            EXPECT_EQ(g_heard[0].record, 102u) << c.name;
            EXPECT_EQ(g_heard[0].byKey, 0u) << c.name;
        } else {
            EXPECT_TRUE(g_heard.empty()) << c.name;
        }
        // Selection follows the second click whether or not it opens: the slow pair ends on 1, the
        // pair on two records on 2.
        EXPECT_EQ(Selection(), c.second) << c.name;
    }
}

TEST_F(FolderOnScreen, EnterOpensTheSelectedRecord)
{
    x.Click(At(2));
    // The selection must have arrived before Return is pressed, as the key acts on the selected
    // record.
    ASSERT_TRUE(x.WaitFor([&] { return Selection() == 2; }));
    x.Key("Return", true);
    x.Key("Return", false);
    ASSERT_TRUE(x.WaitFor([&] { return !g_heard.empty(); }));
    EXPECT_EQ(g_heard[0].code, CN_ENTER);
    EXPECT_EQ(g_heard[0].record, 103u);
    EXPECT_EQ(g_heard[0].byKey, 1u);
}

TEST_F(FolderOnScreen, ArrowKeysMoveTheSelectionThroughRowsAndColumns)
{
    std::vector<win::host::ContainerRecord> many;
    for (ULONG id = 1; id <= 12; ++id)
        many.push_back({id, "Object " + std::to_string(id), "object"});
    ASSERT_TRUE(win::host::SetContainerRecords(container, many));
    ASSERT_TRUE(x.WaitFor([&] { return Record(11).has_value(); }));
    // Counts the records that share the first one's vertical position; the loop ends at the first
    // record of the next row, or when the records run out.
    LONG columns = 0;
    while (Record(columns) && Record(columns)->rect.y == Record(0)->rect.y)
        ++columns;
    ASSERT_GT(columns, 1);
    ASSERT_LT(columns, 12) << "more than one row";
    x.Click(At(0));
    ASSERT_TRUE(x.WaitFor([&] { return Selection() == 0; }));

    // With 4 columns the path is 0, 1, 5, 4, 0, and then Left and Up leave it at 0: the selection
    // does not wrap at the first record.
    const struct {
        const char *key;
        LONG selection;
    } steps[] = {
        {"Right", 1}, {"Down", 1 + columns}, {"Left", columns}, {"Up", 0}, {"Left", 0}, {"Up", 0},
    };
    for (const auto &step : steps) {
        x.Key(step.key, true);
        x.Key(step.key, false);
        EXPECT_TRUE(x.WaitFor([&] { return Selection() == step.selection; }))
            << step.key << " to " << step.selection << ", at " << Selection();
    }
    EXPECT_TRUE(g_heard.empty()) << "moving opens nothing";
}

TEST_F(FolderOnScreen, ADoubleClickThatClosesTheFolderWindowLeavesNothingBehind)
{
    g_closeOnEnter = true;
    // The X window's id is taken beforehand, because the driver no longer maps the frame to one
    // once it is destroyed.
    unsigned long window = x.driver->XWindowOf(frame);
    x.Click(At(0));
    x.Click(At(0), 1, 40);
    // The frame closes inside its own CN_ENTER handling, in the middle of the second click. What
    // is tested is that the driver comes through that and drops its window.
    ASSERT_TRUE(x.WaitFor([&] { return !WinIsWindow(hab, frame); }));
    EXPECT_FALSE(x.Viewable(window));
    EXPECT_EQ(x.driver->XWindowOf(frame), 0u);
}

TEST_F(FolderOnScreen, TheRightButtonOpensTheMenuAndAPickIsACommand)
{
    x.Click(At(1), 3);
    // Waits for the item as well as the window, since the next click needs the item's place on the
    // screen.
    ASSERT_TRUE(x.WaitFor([&] { return Menu() && MenuItem(Menu(), "Open as"); }));
    HWND menu = Menu();
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].code, CN_CONTEXTMENU);
    EXPECT_EQ(g_heard[0].record, 102u);
    // The right button also moves the selection, to the record the menu is for.
    EXPECT_EQ(Selection(), 1);
    EXPECT_TRUE(x.Viewable(x.driver->XWindowOf(menu)));

    x.Click(x.ScreenPoint(menu, *MenuItem(menu, "Open as")));
    ASSERT_TRUE(x.WaitFor([&] { return MenuItem(menu, "Program").has_value(); }));
    // The path holds the position of the opened item, 1 for "Open as", and not its command id.
    EXPECT_EQ(win::host::QueryMenu(menu)->openPath, std::vector<LONG>{1});
    // Only the two columns show: nothing is painted beside the shorter one.
    int shown = 0, ordering = 0;
    XRectangle *rectangles =
        XShapeGetRectangles(x.user, x.driver->XWindowOf(menu), ShapeBounding, &shown, &ordering);
    // The window's shape is one rectangle per column, three items in the first and two in the
    // second. A single bounding rectangle would give 1.
    EXPECT_EQ(shown, 2);
    XFree(rectangles);
    x.Click(x.ScreenPoint(menu, *MenuItem(menu, "Program")));
    ASSERT_TRUE(x.WaitFor([&] { return g_heard.size() == 2; }));
    EXPECT_EQ(g_heard[1].command, 22);
    EXPECT_FALSE(WinIsWindow(hab, menu));
    EXPECT_EQ(x.driver->XWindowOf(menu), 0u);
}

TEST_F(FolderOnScreen, EscapeOrAClickElsewherePutsTheMenuAway)
{
    for (bool escape : {true, false}) {
        x.Click(At(0), 3);
        // The handle is tested before its X window is asked for, so the lookup is not made while
        // there is no menu.
        ASSERT_TRUE(x.WaitFor([&] { return Menu() != 0 && x.driver->XWindowOf(Menu()); }));
        HWND menu = Menu();
        ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.driver->XWindowOf(menu)); }));
        if (escape) {
            x.Key("Escape", true);
            x.Key("Escape", false);
        } else {
            x.Click({1000, 740}); // the bare screen
        }
        EXPECT_TRUE(x.WaitFor([&] { return !WinIsWindow(hab, menu); }))
            << (escape ? "Escape" : "a click elsewhere");
    }
    // A command would have been recorded with code 0, so this comparison also shows that putting
    // the menu away picks nothing.
    for (const Heard &heard : g_heard)
        EXPECT_EQ(heard.code, CN_CONTEXTMENU) << "and no command";
}

TEST_F(FolderOnScreen, ShiftF10AsksForTheMenuOfTheSelectedRecord)
{
    x.Click(At(2));
    ASSERT_TRUE(x.WaitFor([&] { return Selection() == 2; }));
    // Shift goes down before F10 and comes up after it, so the modifier is held for the whole
    // keystroke.
    x.Key("Shift_R", true);
    x.Key("F10", true);
    x.Key("F10", false);
    x.Key("Shift_R", false);
    ASSERT_TRUE(x.WaitFor([&] { return Menu() != 0; }));
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].code, CN_CONTEXTMENU);
    EXPECT_EQ(g_heard[0].record, 103u);
    EXPECT_EQ(g_heard[0].byKey, 1u);
}

TEST_F(FolderOnScreen, F10WithoutShiftAsksForNoMenu)
{
    x.Click(At(2));
    ASSERT_TRUE(x.WaitFor([&] { return Selection() == 2; }));
    x.Key("F10", true);
    x.Key("F10", false);
    // The absence of a menu means something only after the keys have been handled.
    x.Settle();
    EXPECT_EQ(Menu(), 0u);
    EXPECT_TRUE(g_heard.empty()) << "the frame heard " << g_heard.size() << " notifications";
}

TEST_F(FolderOnScreen, TheKeyboardGoesThroughTheMenuAndItsSubmenuAndPicks)
{
    x.Click(At(0));
    ASSERT_TRUE(x.WaitFor([&] { return Selection() == 0; }));
    x.Key("Menu", true);
    x.Key("Menu", false);
    ASSERT_TRUE(x.WaitFor([&] { return Menu() != 0; }));
    HWND menu = Menu();
    auto press = [&](const char *key) {
        x.Key(key, true);
        x.Key(key, false);
    };
    // Down twice, Up: "Open as"; Right opens its submenu on "Settings", Left closes it again.
    for (const char *key : {"Down", "Down", "Up", "Down"})
        press(key);
    // From no highlight the four keys give 0, 1, 0, 1. Waiting for 1 at the end is clear of the
    // same value on the way only because all keys are sent first.
    ASSERT_TRUE(x.WaitFor([&] { return win::host::QueryMenu(menu)->highlight == 1; }));
    EXPECT_TRUE(x.WaitFor([&] { return MenuItem(menu, "Open as")->state & x11drv::kSelected; }));
    press("Right");
    ASSERT_TRUE(x.WaitFor([&] { return MenuItem(menu, "Settings").has_value(); }));
    EXPECT_EQ(win::host::QueryMenu(menu)->openPath, std::vector<LONG>{1});
    // The highlight is counted in the column that has the keyboard: 0 is "Settings" here, and Left
    // brings back the 1 of "Open as".
    EXPECT_EQ(win::host::QueryMenu(menu)->highlight, 0);
    press("Left");
    ASSERT_TRUE(x.WaitFor([&] { return !MenuItem(menu, "Settings").has_value(); }));
    EXPECT_EQ(win::host::QueryMenu(menu)->highlight, 1);
    // Enter opens the submenu too; Down and Enter pick "Program".
    for (const char *key : {"Return", "Down", "Return"})
        press(key);
    ASSERT_TRUE(x.WaitFor([&] { return !WinIsWindow(hab, menu); }));
    // The first entry is the request for the menu made with the Menu key, the second the command.
    ASSERT_EQ(g_heard.size(), 2u);
    EXPECT_EQ(g_heard[1].command, 22);
}

} // namespace
