// The keyboard of the X server becomes the window system's key state: real key events, auto-repeat
// and the keyboard's focus.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <gtest/gtest.h>

#include "x11_session.h"

namespace {

// Each test starts with one titled frame that already holds the X keyboard focus. Keys go in
// through the X server with x.Key and are read back through WinGetKeyState, so a test covers the
// whole path between them.
class KeyboardOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Ready()) << x.Error();
        hab = WinInitialize(0);
        ULONG flags = FCF_TITLEBAR;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Keys", 0, 0, 0,
                                   nullptr);
        ASSERT_NE(frame, 0u);
        // With no window manager the backend gives the active frame the keyboard itself.
        ASSERT_TRUE(x.WaitFor([&] { return FocusIsOnFrame(); }));
    }
    void TearDown() override { WinTerminate(hab); }

    // Asks the X server itself, not the window system's model, which window has the focus.
    bool FocusIsOnFrame()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x.user, &focus, &revert);
        return focus == x.XWindowOf(frame);
    }

    // KS_DOWN holds while the key is held; KS_TOGGLE flips on a press and keeps its value after
    // the release.
    static bool Down(LONG vkey) { return WinGetKeyState(HWND_DESKTOP, vkey) & KS_DOWN; }
    static bool Toggled(LONG vkey) { return WinGetKeyState(HWND_DESKTOP, vkey) & KS_TOGGLE; }

    wpt::X11Session x;
    HAB hab = 0;
    HWND frame = 0;
};

TEST_F(KeyboardOnScreen, KeysBecomeTheirVirtualKeys)
{
    const struct {
        const char *keysym;
        LONG vkey;
    } cases[] = {
        {"Shift_L", VK_SHIFT},  {"Shift_R", VK_SHIFT},
        {"Control_L", VK_CTRL}, {"F1", VK_F1},
        {"F12", VK_F12},        {"Escape", VK_ESC},
        {"Return", VK_NEWLINE}, {"BackSpace", VK_BACKSPACE},
        {"space", VK_SPACE},    {"KP_Enter", VK_ENTER},
        {"Left", VK_LEFT},      {"Up", VK_UP},
        {"Right", VK_RIGHT},    {"Down", VK_DOWN},
        {"Menu", VK_CONTEXTMENU}, {"Delete", VK_DELETE},
        {"Insert", VK_INSERT},
    };
    // Each key must be seen up again before the next goes down. Shift_L and Shift_R share
    // VK_SHIFT, so a Shift still down from the first would pass for a press of the second.
    for (const auto &c : cases) {
        x.Key(c.keysym, true);
        EXPECT_TRUE(x.WaitFor([&] { return Down(c.vkey); })) << c.keysym << " pressed";
        x.Key(c.keysym, false);
        EXPECT_TRUE(x.WaitFor([&] { return !Down(c.vkey); })) << c.keysym << " released";
    }
}

TEST_F(KeyboardOnScreen, EitherShiftKeyHoldsShiftUntilBothAreUp)
{
    x.Key("Shift_L", true);
    ASSERT_TRUE(x.WaitFor([] { return Down(VK_SHIFT); }));
    // Taken after the first press has flipped it, so a flip by the second Shift key would show as
    // a difference.
    bool toggle = Toggled(VK_SHIFT);
    x.Key("Shift_R", true);
    x.Key("Shift_L", false);
    // VK_SHIFT is already down, so a wait for it would pass at once. Settling lets the second
    // press and the first release be handled before the state is judged.
    x.Settle();
    EXPECT_TRUE(Down(VK_SHIFT)) << "the right Shift key is still down";
    EXPECT_EQ(Toggled(VK_SHIFT), toggle) << "one press of Shift, however many keys";
    x.Key("Shift_R", false);
    EXPECT_TRUE(x.WaitFor([] { return !Down(VK_SHIFT); }));
}

TEST_F(KeyboardOnScreen, AutoRepeatDoesNotFlipTheToggleBit)
{
    // The server's own auto-repeat, made quick; the test counts the presses it sends too.
    ASSERT_TRUE(XkbSetAutoRepeatRate(x.user, XkbUseCoreKbd, 50, 20));
    // Event masks belong to each client, so this selection on the test's connection leaves the
    // driver's own as it was.
    XSelectInput(x.user, x.XWindowOf(frame), KeyPressMask);
    KeyCode f12 = XKeysymToKeycode(x.user, XK_F12);
    int presses = 0;
    // The total is kept across calls, because WaitFor calls this repeatedly and each call drains
    // only what has arrived by then.
    auto countPresses = [&] {
        while (XPending(x.user)) {
            XEvent event;
            XNextEvent(x.user, &event);
            presses += event.type == KeyPress && event.xkey.keycode == f12;
        }
        return presses;
    };

    bool before = Toggled(VK_F12);
    x.Key("F12", true);
    // With a delay of 50 ms and an interval of 20 ms, the fourth press comes about 90 ms after the
    // first: 0, 50, 70, 90.
    ASSERT_TRUE(x.WaitFor([&] { return countPresses() >= 4; })) << "the key repeats";
    EXPECT_TRUE(Down(VK_F12));
    x.Key("F12", false);
    // Once the release is seen, the repeats queued ahead of it have been handled too, so the
    // toggle bit is final.
    ASSERT_TRUE(x.WaitFor([] { return !Down(VK_F12); }));
    EXPECT_NE(Toggled(VK_F12), before) << "one press, one flip, after " << presses << " presses";
}

TEST_F(KeyboardOnScreen, AKeyPressedBeforeTheFocusCameIsSeenOnceItComes)
{
    // With the focus at None the server discards key events, though it still keeps its own record
    // of which keys are down.
    XSetInputFocus(x.user, None, RevertToNone, CurrentTime);
    x.Settle();
    x.Key("F5", true);
    x.Settle();
    EXPECT_FALSE(Down(VK_F5)) << "the press went nowhere";
    XSetInputFocus(x.user, x.XWindowOf(frame), RevertToParent, CurrentTime);
    EXPECT_TRUE(x.WaitFor([] { return Down(VK_F5); }));
    x.Key("F5", false);
    EXPECT_TRUE(x.WaitFor([] { return !Down(VK_F5); }));
}

TEST_F(KeyboardOnScreen, KeysPressedAndReleasedWhileTheKeyboardWasElsewhereCountWhenItComes)
{
    // F5 goes down here; then the keyboard goes elsewhere, where F5 comes up and Shift, which
    // never repeats, goes down.
    x.Key("F5", true);
    ASSERT_TRUE(x.WaitFor([] { return Down(VK_F5); }));
    XSetInputFocus(x.user, None, RevertToNone, CurrentTime);
    x.Settle();
    x.Key("F5", false);
    x.Key("Shift_L", true);
    x.Settle();
    // The model still holds what it last saw: F5 down and Shift up, both now the reverse of the
    // real keyboard.
    EXPECT_TRUE(Down(VK_F5)) << "the release went nowhere";
    EXPECT_FALSE(Down(VK_SHIFT)) << "the press went nowhere";
    XSetInputFocus(x.user, x.XWindowOf(frame), RevertToParent, CurrentTime);
    // Both corrections must hold at the same moment. No repeated press can reveal Shift, so its
    // state has to be picked up when the focus returns.
    EXPECT_TRUE(x.WaitFor([] { return Down(VK_SHIFT) && !Down(VK_F5); }))
        << "Shift down: " << Down(VK_SHIFT) << ", F5 down: " << Down(VK_F5);
    x.Key("Shift_L", false);
    EXPECT_TRUE(x.WaitFor([] { return !Down(VK_SHIFT); }));
}

TEST_F(KeyboardOnScreen, AClickGivesTheFrameTheKeyboardBack)
{
    XSetInputFocus(x.user, None, RevertToNone, CurrentTime);
    x.Settle();
    // Without this check the last wait could pass on a focus that never left the frame.
    ASSERT_FALSE(FocusIsOnFrame());
    auto bar = x.FindItem(
        frame, [](const screen::DisplayItem &i) { return i.kind == screen::ItemKind::TitleBar; });
    ASSERT_TRUE(bar);
    x.Click(x.ScreenPoint(frame, *bar));
    EXPECT_TRUE(x.WaitFor([&] { return FocusIsOnFrame(); }));
}

} // namespace
