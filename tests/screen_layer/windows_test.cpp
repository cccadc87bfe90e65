// Top-level windows on the screen: placed, titled, stacked as the model orders them, active,
// dragged by the title bar, and pictured.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "container_frame.h"
#include "headless_session.h"
#include "screen/layout_sizes.h"
#include "screen/placement.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

// Runs top-level frames on a headless backend and compares what the window model says with what
// the screen shows: titles, colours, stacking, placement, and the effect of mouse and keys. The
// tests create frames, send input through the session, then ask the model through the Win calls
// and win::host, and the screen through the backend and the frame's display items. Input is given
// in screen coordinates while items lie in window coordinates, so ScreenPoint converts between
// them. WinInitialize comes before any frame is made, and WinTerminate ends each test.
class WindowsOnScreen : public ::testing::Test {
  protected:
    void SetUp() override { hab = WinInitialize(0); }
    void TearDown() override { WinTerminate(hab); }

    // The item comes back by value, as it was at the moment of asking. A test that changes the
    // active window has to ask again to see the new state; the optional is empty when the frame
    // shows no title bar.
    std::optional<DisplayItem> TitleBar(HWND frame)
    {
        return x.FindItem(frame, [](const DisplayItem &i) { return i.kind == ItemKind::TitleBar; });
    }
    std::optional<DisplayItem> CloseControl(HWND frame)
    {
        return x.FindItem(frame, [](const DisplayItem &i) { return i.kind == ItemKind::Close; });
    }
    // Alt held down over the keys.
    void WithAlt(std::initializer_list<LONG> keys)
    {
        // Alt stays down across the whole list, which matters for Alt+Tab: two Tabs under one Alt
        // go two windows along, while two separate calls with one Tab each go to the next window
        // and back.
        x.Key(VK_ALT, true);
        for (LONG vkey : keys)
            x.Press(vkey);
        x.Key(VK_ALT, false);
    }
    std::optional<unsigned long> TitleColour(HWND frame)
    {
        // Dereferenced without a check, so callers first assert that the frame has a title bar.
        // The pixel is taken 2 in from the bar's top left corner.
        const DisplayItem bar = *TitleBar(frame);
        return x.backend->Pixel(frame, bar.rect.x + 2, bar.rect.y + 2);
    }

    wpt::HeadlessSession x;
    HAB hab = 0;
};

TEST_F(WindowsOnScreen, TitlesFollowTheFramesTextInCodePage437OrUtf8)
{
    // The byte E9 followed by "t" is not valid UTF-8, so the text is read as code page 437, where
    // E9 is the capital theta, U+0398. The bytes C3 A9 set further down are valid UTF-8 and give
    // one é; read as code page 437 they would have been two characters.
    HWND frame = wpt::ContainerFrame("Letters \xE9t\xE9"); // code page 437 bytes, no UTF-8
    x.Settle();
    EXPECT_EQ(x.backend->Title(frame), "Letters \u0398t\u0398");
    ASSERT_TRUE(WinSetWindowText(frame, "Drafts \xC3\xA9"));
    x.Settle();
    EXPECT_EQ(x.backend->Title(frame), "Drafts \u00e9");
    EXPECT_EQ(TitleBar(frame)->text, "Drafts \u00e9");
}

TEST_F(WindowsOnScreen, TheActiveFrameLooksActiveAndAClickActivatesAnother)
{
    HWND below = wpt::ContainerFrame("Below");
    HWND above = wpt::ContainerFrame("Above"); // made last: active
    ASSERT_TRUE(TitleBar(above) && TitleBar(below));
    EXPECT_TRUE(TitleBar(above)->state & screen::kActive);
    EXPECT_FALSE(TitleBar(below)->state & screen::kActive);
    // Kept so that the other frame can be held to the very same colour once it is active, not just
    // to a changed one.
    auto activeColour = TitleColour(above);
    EXPECT_NE(activeColour, TitleColour(below));
    EXPECT_EQ(x.backend->Keyboard(), above);

    // The windows cascade, so the title bar of the one below shows beside the one above.
    DisplayItem bar = *TitleBar(below);
    // Narrowed to its leftmost 8 pixels, so that the click falls on the strip left uncovered by
    // the window above and not on that window.
    bar.rect.cx = 8;
    x.Click(x.ScreenPoint(below, bar));
    EXPECT_EQ(win::host::QueryActive(), below);
    EXPECT_TRUE(TitleBar(below)->state & screen::kActive);
    EXPECT_FALSE(TitleBar(above)->state & screen::kActive);
    EXPECT_EQ(TitleColour(below), activeColour);
    EXPECT_EQ(x.backend->Keyboard(), below);
    EXPECT_EQ(x.backend->Stacking().front(), below);
}

TEST_F(WindowsOnScreen, WithoutAWindowManagerAFrameIsDraggedByItsTitleBar)
{
    HWND frame = wpt::ContainerFrame("Dragged");
    ASSERT_TRUE(TitleBar(frame));
    screen::Rect before = *x.backend->Placed(frame);
    screen::Point grab = x.ScreenPoint(frame, *TitleBar(frame));
    x.MoveTo(grab);
    x.Button(1, true);
    // Two moves with the button down, both counted from the grab point: the frame must end 50
    // right and 30 down, where the last one stopped. Adding the moves up would give 70 and 40.
    x.MoveTo({grab.x + 20, grab.y + 10});
    x.MoveTo({grab.x + 50, grab.y + 30});
    x.Button(1, false);
    x.MoveTo({grab.x + 90, grab.y + 90}); // the button is up: the frame stays
    screen::Rect after = *x.backend->Placed(frame);
    EXPECT_EQ(after.x, before.x + 50);
    EXPECT_EQ(after.y, before.y + 30);
}

TEST_F(WindowsOnScreen, TheDesktopWindowFillsTheScreenBelowTheOthersWhichFollowTheModel)
{
    HWND desktop = wpt::ContainerFrame("Desktop");
    HWND folder = wpt::ContainerFrame("Projects");
    HWND other = wpt::ContainerFrame("Letters");
    // With SWP_ZORDER alone the position and size arguments are ignored, so the zeros do not move
    // or shrink the window.
    ASSERT_TRUE(WinSetWindowPos(desktop, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    // Letters was made last and would stand on top; activating Projects makes the expected order
    // differ from the order of creation.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, folder));
    x.Settle();
    // Shown as a frame first, the window is made again to fill the screen.
    ASSERT_TRUE(win::host::SetBottomWindow(desktop));
    x.Settle();
    EXPECT_EQ(x.backend->Stacking(), (std::vector<HWND>{folder, other, desktop}));
    screen::Size screenSize = x.backend->ScreenSize();
    EXPECT_EQ(*x.backend->Placed(desktop), (screen::Rect{0, 0, screenSize.cx, screenSize.cy}));

    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, other));
    x.Settle();
    EXPECT_EQ(x.backend->Stacking().front(), other);
    // Working in the desktop window does not bring it over the others.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, desktop));
    // Being active and being in front are separate for the bottom window: its title bar is drawn
    // active while it stays last in the stacking order.
    ASSERT_TRUE(TitleBar(desktop)->state & screen::kActive);
    EXPECT_EQ(x.backend->Stacking().back(), desktop);
}

TEST_F(WindowsOnScreen, PicturesOfAWindowAndOfTheScreenAreWritten)
{
    HWND frame = wpt::ContainerFrame("Pictured");
    ASSERT_TRUE(TitleBar(frame));
    std::filesystem::path png = testing::TempDir() + "screen-picture.png";
    std::string error;
    ASSERT_TRUE(x.screen->WritePicture(frame, png, error)) << error;
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    ASSERT_TRUE(x.backend->WriteScreen(png, error)) << error;
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    std::filesystem::remove(png);
    // A handle that belongs to no window has to fail with a reason, and a path that cannot be
    // written has to be named in the error.
    EXPECT_FALSE(x.screen->WritePicture(0x7777, png, error));
    EXPECT_NE(error.find("no window"), std::string::npos) << error;
    EXPECT_FALSE(x.backend->WriteScreen("/nonexistent/screen.png", error));
    EXPECT_NE(error.find("/nonexistent/screen.png"), std::string::npos) << error;
}

TEST_F(WindowsOnScreen, TheCloseControlClosesTheFrameWhenTheButtonComesUpOnIt)
{
    HWND frame = wpt::ContainerFrame("Closed");
    ASSERT_TRUE(CloseControl(frame));
    // Both items are copied while the frame exists, and the point to click is worked out from
    // them, because the frame is gone after the last click.
    const DisplayItem close = *CloseControl(frame);
    const DisplayItem bar = *TitleBar(frame);
    EXPECT_EQ(close.rect.x + close.rect.cx + screen::kClosePad, bar.rect.x + bar.rect.cx)
        << "at the title bar's end";
    screen::Point on = x.ScreenPoint(frame, close);

    // Pressed on it and let go beside it: the user changed their mind.
    x.MoveTo(on);
    x.Button(1, true);
    // Three widths of the control to the left is clear of it, so the release no longer counts as a
    // click on it and the frame must survive.
    x.MoveTo({on.x - 3 * close.rect.cx, on.y});
    x.Button(1, false);
    ASSERT_TRUE(WinIsWindow(hab, frame));

    x.Click(on, 1, 600);
    EXPECT_FALSE(WinIsWindow(hab, frame));
    EXPECT_FALSE(x.backend->Placed(frame));
}

TEST_F(WindowsOnScreen, TheDesktopWindowHasNoCloseControlAndAltF4LeavesIt)
{
    HWND desktop = wpt::ContainerFrame("Desktop");
    ASSERT_TRUE(WinSetWindowPos(desktop, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    ASSERT_TRUE(win::host::SetBottomWindow(desktop));
    ASSERT_TRUE(TitleBar(desktop));
    EXPECT_FALSE(CloseControl(desktop));
    // The window has to be active for this to prove anything, since Alt+F4 goes to the active
    // window.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, desktop));
    WithAlt({VK_F4});
    EXPECT_TRUE(WinIsWindow(hab, desktop));
}

TEST_F(WindowsOnScreen, AltF4ClosesTheActiveWindowOnceHoweverLongItIsHeld)
{
    HWND first = wpt::ContainerFrame("First");
    HWND second = wpt::ContainerFrame("Second");
    HWND third = wpt::ContainerFrame("Third");
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, second));
    x.Key(VK_ALT, true);
    x.Key(VK_F4, true);
    // Repeats are handed straight to the screen as further key-downs with no key-up between them.
    // Once Second is closed another window becomes active, so a repeat taken for a new press would
    // close First or Third as well.
    for (int repeat = 0; repeat < 3; ++repeat)
        x.screen->Key({VK_F4, true, true, 0, {}});
    x.Key(VK_F4, false);
    x.Key(VK_ALT, false);
    x.Settle();
    EXPECT_FALSE(WinIsWindow(hab, second));
    EXPECT_TRUE(WinIsWindow(hab, first));
    EXPECT_TRUE(WinIsWindow(hab, third));
    EXPECT_NE(win::host::QueryActive(), 0u) << "another window is active";

    // F4 alone closes nothing.
    HWND active = win::host::QueryActive();
    x.Press(VK_F4);
    EXPECT_TRUE(WinIsWindow(hab, active));
}

TEST_F(WindowsOnScreen, AltF4PutsAMenuAwayFirst)
{
    HWND frame = wpt::ContainerFrame("With a menu");
    HWND menu = win::host::PopupMenu(frame, {{1, "Open", {}}});
    // The menu has to be on the screen before the keys are sent; otherwise the first Alt+F4 might
    // meet the frame alone and close it.
    ASSERT_TRUE(x.Holds([&] { return x.backend->Placed(menu).has_value(); }));
    WithAlt({VK_F4});
    EXPECT_FALSE(WinIsWindow(hab, menu));
    EXPECT_TRUE(WinIsWindow(hab, frame));
    WithAlt({VK_F4});
    EXPECT_FALSE(WinIsWindow(hab, frame));
}

TEST_F(WindowsOnScreen, AltTabGoesThroughTheWindowsInTheOrderTheyStood)
{
    HWND a = wpt::ContainerFrame("A");
    HWND b = wpt::ContainerFrame("B");
    HWND c = wpt::ContainerFrame("C"); // on top, active
    x.Settle();
    // The rounds depend on each other, as each starts from the order the one before left. In the
    // third, from C B A, two Tabs pass B and reach A, leaving A C B; in the fourth, Shift goes
    // backwards from A and wraps round to the last window, B. A round put in or taken out changes
    // the results expected of those after it.
    const struct {
        const char *name;
        std::initializer_list<LONG> keys; // with Alt held
        bool shift;
        HWND active;
    } rounds[] = {
        {"once: the window used before", {VK_TAB}, false, b},
        {"once more: back again", {VK_TAB}, false, c},
        {"twice: the one before that", {VK_TAB, VK_TAB}, false, a},
        {"Shift: the other way round", {VK_TAB}, true, b},
        {"Shift+Tab's own key", {VK_BACKTAB}, false, c},
    };
    // The order each round starts from, top first: C B A; B C A; C B A; A C B; B A C.
    for (const auto &round : rounds) {
        // Shift goes down before Alt and comes up after it, so it is held when Alt is let go as
        // well as during the Tabs.
        if (round.shift)
            x.Key(VK_SHIFT, true);
        WithAlt(round.keys);
        if (round.shift)
            x.Key(VK_SHIFT, false);
        EXPECT_EQ(win::host::QueryActive(), round.active) << round.name;
        EXPECT_EQ(x.backend->Stacking().front(), round.active) << round.name;
    }
    for (HWND frame : {a, b, c}) // nothing closed on the way
        EXPECT_TRUE(WinIsWindow(hab, frame));
}

TEST_F(WindowsOnScreen, WithoutAWindowManagerAFrameIsResizedByItsBorder)
{
    const struct {
        const char *name;
        int atX, atY; // where the border is pressed: -1 the left or top, 1 the right or bottom
        int dx, dy;   // how far the pointer goes
        // Moving the left or top edge changes position and size by opposite amounts, so the far
        // edge stays put: the left edge pulled by -20 gives x -20 and cx +20. The width stops at
        // 120, so from 400 a pull of 2000 inwards changes it by -280, and from the left x moves by
        // 280 and no further.
        screen::Rect change; // what that does to x, y, cx, cy
    } cases[] = {
        {"right edge", 1, 0, 40, 25, {0, 0, 40, 0}},
        {"bottom edge", 0, 1, 15, 30, {0, 0, 0, 30}},
        {"left edge", -1, 0, -20, 5, {-20, 0, 20, 0}},
        {"top edge", 0, -1, 10, 12, {0, 12, 0, -12}},
        {"bottom right corner", 1, 1, -30, 20, {0, 0, -30, 20}},
        {"top left corner", -1, -1, -10, -10, {-10, -10, 10, 10}},
        {"right edge, far in", 1, 0, -2000, 0, {0, 0, 120 - 400, 0}},
        {"left edge, far in", -1, 0, 2000, 0, {400 - 120, 0, 120 - 400, 0}},
    };
    for (const auto &c : cases) {
        HWND frame = wpt::ContainerFrame(c.name, FCF_TITLEBAR | FCF_SIZEBORDER);
        ASSERT_TRUE(TitleBar(frame)) << c.name;
        x.screen->Resized(frame, {400, 300}); // as a user left it
        x.Settle();
        screen::Rect before = *x.backend->Placed(frame);
        before.cx = 400;
        before.cy = 300;
        // Each press lands one pixel inside the 400 by 300 frame: 1 for the left or top, 399 or
        // 299 for the right or bottom. The other coordinate is the middle, 200 or 150, so that an
        // edge is not taken for a corner.
        screen::Point press = {before.x + (c.atX < 0 ? 1 : c.atX > 0 ? 399 : 200),
                               before.y + (c.atY < 0 ? 1 : c.atY > 0 ? 299 : 150)};
        x.MoveTo(press);
        x.Button(1, true, 600);
        // A stop halfway shows that the size is worked out from the press and not added up move by
        // move: for the right edge 20 and then 40 must give 440, not 460.
        x.MoveTo({press.x + c.dx / 2, press.y + c.dy / 2});
        x.MoveTo({press.x + c.dx, press.y + c.dy});
        x.Button(1, false);
        screen::Rect after = *x.backend->Placed(frame);
        screen::Rect want = {before.x + c.change.x, before.y + c.change.y,
                             before.cx + c.change.cx, before.cy + c.change.cy};
        EXPECT_EQ(after, want) << c.name;
        // The frame's item is in window coordinates, so it starts at 0, 0 wherever the window
        // lies, and its size must be the new one.
        EXPECT_EQ(x.FindItem(frame, [](const DisplayItem &i) { return i.kind == ItemKind::Frame; })
                      ->rect,
                  (screen::Rect{0, 0, want.cx, want.cy}))
            << c.name << ": painted at its new size";
        // Destroyed before the next case, so that no earlier frame can lie over the border that
        // case presses.
        WinDestroyWindow(frame);
    }

    // A frame without a sizing border keeps its size.
    HWND fixed = wpt::ContainerFrame("Fixed");
    ASSERT_TRUE(TitleBar(fixed));
    screen::Rect before = *x.backend->Placed(fixed);
    // The last column of pixels inside the frame, where a sizing border would have answered.
    screen::Point edge = {before.x + before.cx - 1, before.y + before.cy / 2};
    x.MoveTo(edge);
    x.Button(1, true, 600);
    x.MoveTo({edge.x + 50, edge.y});
    x.Button(1, false);
    EXPECT_EQ(*x.backend->Placed(fixed), before);
}

TEST(WindowPlacement, AFrameIsShrunkThenMovedToLieWhollyOnTheScreen)
{
    const screen::Size screenSize = {1024, 768};
    // Size comes first, then position. At x 900 only 124 of the 1024 pixels are left, but the
    // width is not shrunk below 240, so x moves back to 1024 - 240 = 784. A frame of 100 by 100 is
    // already under that least size: it is not enlarged, only moved to 924, 668.
    const struct {
        const char *name;
        screen::Rect wanted, placed;
    } cases[] = {
        {"room enough", {40, 40, 520, 360}, {40, 40, 520, 360}},
        {"too tall where it is", {40, 72, 520, 768}, {40, 72, 520, 696}},
        {"taller than the screen", {72, 72, 520, 900}, {72, 72, 520, 696}},
        {"too wide to shrink enough", {900, 40, 520, 360}, {784, 40, 240, 360}},
        {"smaller than the least already", {1000, 700, 100, 100}, {924, 668, 100, 100}},
        {"above and left of the screen", {-50, -20, 300, 200}, {0, 0, 300, 200}},
        {"larger than the screen", {10, 10, 2000, 2000}, {10, 10, 1014, 758}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(screen::FitOnScreen(c.wanted, screenSize), c.placed) << c.name;
    // The least width of 240 gives way when the screen itself has just 200: the frame then takes
    // the whole screen from 0, 0.
    EXPECT_EQ(screen::FitOnScreen({5, 5, 400, 300}, {200, 100}), (screen::Rect{0, 0, 200, 100}))
        << "a screen smaller than the least";
}

} // namespace
