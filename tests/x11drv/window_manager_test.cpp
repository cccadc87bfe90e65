// The windows under a window manager from the machine's packages: twm, which frames the windows
// and knows nothing of EWMH, and openbox, which does both. The windows say what they are, show
// one title bar, stay where they were put, are stacked and activated through the manager, and
// what the manager does to them reaches the model.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>

#include <gtest/gtest.h>

#include "container_frame.h"
#include "x11_session.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

class UnderAWindowManager : public ::testing::TestWithParam<const char *> {
  protected:
    void SetUp() override
    {
        if (!x.Ready() && x.ManagerMissing())
            GTEST_SKIP() << x.Error();
        ASSERT_TRUE(x.Ready()) << x.Error();
        hab = WinInitialize(0);
        // The pointer rests where no window comes: a manager whose focus follows the pointer
        // (twm) gives the keyboard to none of them on its own.
        x.MoveTo({DisplayWidth(x.user, DefaultScreen(x.user)) - 1,
                  DisplayHeight(x.user, DefaultScreen(x.user)) - 1});
    }
    // The user works in the windows: a key goes by, which gives the program a time of the
    // user's to ask the manager with (a manager may refuse an activation without one, to keep
    // programs from taking the keyboard while the user types elsewhere).
    void UserTouchesAKey()
    {
        x.Key("Shift_L", true);
        x.Key("Shift_L", false);
        x.Settle();
    }
    void TearDown() override
    {
        if (hab)
            WinTerminate(hab);
    }

    Atom AtomNamed(const char *name) { return XInternAtom(x.user, name, False); }
    // The window's top left corner on the screen.
    std::pair<int, int> Corner(unsigned long window)
    {
        int cx = 0, cy = 0;
        Window child = 0;
        XTranslateCoordinates(x.user, window, DefaultRootWindow(x.user), 0, 0, &cx, &cy, &child);
        return {cx, cy};
    }
    // The frame's place in the model, in the screen's top-down terms.
    screen::Rect ModelPlace(HWND frame)
    {
        SWP swp{};
        WinQueryWindowPos(frame, &swp);
        int height = DisplayHeight(x.user, DefaultScreen(x.user));
        return {swp.x, height - swp.y - swp.cy, swp.cx, swp.cy};
    }
    unsigned long Focus()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x.user, &focus, &revert);
        return focus;
    }
    bool HiddenInModel(HWND frame)
    {
        SWP swp{};
        return WinQueryWindowPos(frame, &swp) && (swp.fl & SWP_HIDE);
    }
    // The root's child that holds the window: the manager's frame around it.
    unsigned long TopOf(unsigned long window)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        while (XQueryTree(x.user, window, &root, &parent, &children, &count) && parent != root) {
            if (children)
                XFree(children);
            children = nullptr;
            window = parent;
        }
        if (children)
            XFree(children);
        return window;
    }
    // Whether `upper`'s frame lies above `lower`'s.
    bool StacksAbove(unsigned long upper, unsigned long lower)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x.user, DefaultRootWindow(x.user), &root, &parent, &children, &count);
        int up = -1, low = -1;
        for (unsigned i = 0; i < count; ++i) {
            if (children[i] == TopOf(upper))
                up = static_cast<int>(i);
            if (children[i] == TopOf(lower))
                low = static_cast<int>(i);
        }
        if (children)
            XFree(children);
        return up > low && low >= 0;
    }

    wpt::X11Session x{{}, GetParam()};
    HAB hab = 0;
};

TEST_P(UnderAWindowManager, AWindowSaysWhatItIsAndShowsTheManagersTitleBarAlone)
{
    EXPECT_TRUE(x.driver->WindowManager());
    HWND frame = wpt::ContainerFrame("Projects \xE9");
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.XWindowOf(frame)); }));
    unsigned long window = x.XWindowOf(frame);
    EXPECT_NE(TopOf(window), window) << "the manager framed the window";

    EXPECT_EQ(x.Property(window, "WM_CLASS"), std::string("wpdesk\0Wpdesk\0", 14));
    EXPECT_EQ(x.Property(window, "_NET_WM_NAME"), "Projects \u0398");
    EXPECT_EQ(x.Property(window, "_NET_WM_PID"), std::to_string(getpid()));
    char host[HOST_NAME_MAX + 1] = "";
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(x.Property(window, "WM_CLIENT_MACHINE"), host);
    EXPECT_EQ(x.Property(window, "_NET_WM_WINDOW_TYPE"),
              std::to_string(AtomNamed("_NET_WM_WINDOW_TYPE_NORMAL")));
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(x.user, window, &hints, &supplied));
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x.user, window, &attributes));
    EXPECT_EQ(hints.width, attributes.width);
    EXPECT_EQ(hints.height, attributes.height);
    EXPECT_GT(hints.min_width, 0);
    EXPECT_GT(hints.min_height, 0);
    EXPECT_EQ(hints.win_gravity, StaticGravity);

    // One title bar: the manager's.
    EXPECT_FALSE(x.FindItem(frame, [](const DisplayItem &i) {
        return i.kind == ItemKind::TitleBar || i.kind == ItemKind::Close;
    }));
    // The window lies where the screen put it, not a title bar's height lower.
    EXPECT_EQ(Corner(window), (std::pair{hints.x, hints.y}));

    // A pop-up menu is the program's own to place, and says what it is.
    HWND menu = win::host::PopupMenu(frame, {{10, "Open", {}}});
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.XWindowOf(menu)); }));
    ASSERT_TRUE(XGetWindowAttributes(x.user, x.XWindowOf(menu), &attributes));
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_EQ(x.Property(x.XWindowOf(menu), "_NET_WM_WINDOW_TYPE"),
              std::to_string(AtomNamed("_NET_WM_WINDOW_TYPE_POPUP_MENU")));

    // A message box is a dialog about its window, and shows the manager's title bar alone: its
    // text starts at its top.
    HWND box = win::host::MessageBox(frame, "Projects", "Could not open.");
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.XWindowOf(box)); }));
    unsigned long boxWindow = x.XWindowOf(box);
    EXPECT_EQ(x.Property(boxWindow, "_NET_WM_WINDOW_TYPE"),
              std::to_string(AtomNamed("_NET_WM_WINDOW_TYPE_DIALOG")));
    Window owner = 0;
    ASSERT_TRUE(XGetTransientForHint(x.user, boxWindow, &owner));
    EXPECT_EQ(owner, window);
    auto text = x.FindItem(box, [](const DisplayItem &i) { return i.kind == ItemKind::Static; });
    ASSERT_TRUE(text);
    EXPECT_LT(text->rect.y, 20);
}

TEST_P(UnderAWindowManager, TheModelsOrderAndActivationAreCarriedOutThroughTheManager)
{
    HWND first = wpt::ContainerFrame("First");
    HWND second = wpt::ContainerFrame("Second");
    // The manager has done what it does with new windows before the test: it may have given
    // the keyboard to either, which the model then has as its active window.
    ASSERT_TRUE(x.WaitFor([&] {
        return x.Viewable(x.XWindowOf(first)) && x.Viewable(x.XWindowOf(second)) &&
               Focus() == x.XWindowOf(win::host::QueryActive());
    }));
    HWND active = win::host::QueryActive();
    HWND other = active == first ? second : first;
    UserTouchesAKey();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, other));
    bool raised = x.WaitFor([&] { return StacksAbove(x.XWindowOf(other), x.XWindowOf(active)); });
    bool focused = x.WaitFor([&] { return Focus() == x.XWindowOf(other); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no X error";
    EXPECT_TRUE(raised) << "the manager's frame of the active window is on top";
    EXPECT_TRUE(focused) << "the active window has the keyboard";
    EXPECT_EQ(win::host::QueryActive(), other);
}

TEST_P(UnderAWindowManager, WhatTheManagerDoesToAWindowReachesTheModel)
{
    HWND other = wpt::ContainerFrame("Other");
    HWND frame = wpt::ContainerFrame("Moved");
    ASSERT_TRUE(x.WaitFor(
        [&] { return x.Viewable(x.XWindowOf(frame)) && x.Viewable(x.XWindowOf(other)); }));
    unsigned long window = x.XWindowOf(frame);

    // Moved and sized (a client asks, the manager carries it out).
    XMoveResizeWindow(x.user, window, 300, 200, 400, 300);
    EXPECT_TRUE(x.WaitFor([&] {
        return ModelPlace(frame) == screen::Rect{300, 200, 400, 300};
    })) << ModelPlace(frame).x
        << "," << ModelPlace(frame).y << " " << ModelPlace(frame).cx << "x" << ModelPlace(frame).cy;
    EXPECT_EQ(Corner(window), (std::pair{300, 200})) << "the window went where it was asked to";

    // Given the keyboard by another client (a pager, a task bar): the active frame.
    XSetInputFocus(x.user, x.XWindowOf(other), RevertToParent, CurrentTime);
    EXPECT_TRUE(x.WaitFor([&] { return win::host::QueryActive() == other; }));

    // Iconified: hidden in the model; shown by the program, it is on the screen again.
    UserTouchesAKey();
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, frame));
    ASSERT_TRUE(x.WaitFor([&] { return Focus() == window; }));
    XIconifyWindow(x.user, window, DefaultScreen(x.user));
    EXPECT_TRUE(x.WaitFor([&] { return HiddenInModel(frame) && !x.Viewable(window); }));
    EXPECT_NE(win::host::QueryActive(), frame);
    EXPECT_EQ(x.XWindowOf(frame), window) << "the manager keeps the window";
    ASSERT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_SHOW));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, frame));
    EXPECT_TRUE(x.WaitFor([&] { return x.Viewable(x.XWindowOf(frame)); }));
    EXPECT_FALSE(HiddenInModel(frame));
}

INSTANTIATE_TEST_SUITE_P(Managers, UnderAWindowManager, ::testing::Values("twm", "openbox"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
