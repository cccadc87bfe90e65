// Message boxes: shown without waiting, with the keyboard on their OK button, kept above the
// window they are about, and gone when the user dismisses them.
#include "win_test_support.h"

namespace {

using namespace wintest;

class MessageBoxes : public WinTest {};

TEST_F(MessageBoxes, ABoxTakesTheKeyboardAndStaysAboveItsOwnerUntilDismissed)
{
    HWND owner = Frame("Programs");
    HWND other = Frame("Letters");
    HWND box = win::host::MessageBox(owner, "wpdesk", "\"Clock\" opened no view");
    ASSERT_NE(box, 0u);
    auto parts = win::host::QueryMessageBox(box);
    ASSERT_TRUE(parts);
    EXPECT_EQ(TextOf(box), "wpdesk");
    EXPECT_EQ(TextOf(parts->text), "\"Clock\" opened no view");
    EXPECT_EQ(TextOf(parts->button), "OK");
    EXPECT_EQ(WinWindowFromID(box, DID_OK), parts->button);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), box);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), parts->button);
    EXPECT_FALSE(win::host::QueryMessageBox(owner)) << "a frame is no message box";

    // The owner comes to the top with its box above it; another window does not bring it.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, owner));
    EXPECT_EQ(win::host::QueryChildren(HWND_DESKTOP), (std::vector<HWND>{box, owner, other}));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, other));
    EXPECT_EQ(win::host::QueryChildren(HWND_DESKTOP), (std::vector<HWND>{other, box, owner}));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, box));

    // Its button dismisses it; the owner hears nothing of it and has the keyboard again.
    spy::Start();
    ASSERT_TRUE(win::host::Click(parts->button));
    EXPECT_FALSE(WinIsWindow(hab_, box));
    EXPECT_TRUE(wpt::CallsNamed(spy::Calls(), "Message").empty());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
}

TEST_F(MessageBoxes, ClosingDismissesABoxAndABoxNeedsNoOwnerButAnOwnerThatIsAWindow)
{
    HWND box = win::host::MessageBox(0, "wpdesk", "cannot save \"Clock\"");
    ASSERT_NE(box, 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), box);
    WinSendMsg(box, WM_CLOSE, 0, 0);
    EXPECT_FALSE(WinIsWindow(hab_, box));
    EXPECT_FALSE(win::host::QueryMessageBox(box));

    EXPECT_EQ(win::host::MessageBox(0x7777, "wpdesk", "text"), 0u) << "no such owner";
    EXPECT_EQ(win::host::MessageBox(HWND_DESKTOP, "wpdesk", "text"), 0u);
    EXPECT_TRUE(win::host::QueryChildren(HWND_DESKTOP).empty()) << "nothing is left behind";
}

} // namespace
