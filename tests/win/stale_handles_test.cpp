// Handles that name no window, and windows destroyed while their messages are being handled:
// every call fails the way the platform does, nothing reads freed memory.
#include <cstring>
#include <functional>

#include "win/dialogs.h"
#include "win_test_support.h"

namespace {

using namespace wintest;

class StaleHandles : public WinTest {};

// Runs one table of calls against each kind of bad handle, then checks that the live frame was not
// disturbed by any of them.
TEST_F(StaleHandles, EveryCallFailsForAHandleOfNoWindow)
{
    HWND frame = Frame("F");
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    HWND destroyed = Frame("Destroyed");
    // The frame was created last and so was the active one; its destruction makes "F" active
    // again, which the end of the test relies on.
    ASSERT_TRUE(WinDestroyWindow(destroyed));
    int marker = 0;

    // Three kinds: a handle that was once valid, zero, and a number that no window was given.
    for (HWND stale : {destroyed, HWND(0), HWND(0x7FFFFFF0)}) {
        char text[8];
        // The table is built inside the loop because its lambdas capture the current handle. Each
        // returns true when the call failed in the expected way, including what it did to its
        // output.
        struct Case {
            const char *name;
            std::function<bool()> fails;
        } cases[] = {
            {"WinIsWindow", [&] { return !WinIsWindow(0, stale); }},
            {"WinDestroyWindow", [&] { return !WinDestroyWindow(stale); }},
            {"WinQueryWindow", [&] { return WinQueryWindow(stale, QW_PARENT) == 0; }},
            {"WinWindowFromID", [&] { return WinWindowFromID(stale, FID_CLIENT) == 0; }},
            {"WinQueryClassName",
             [&] {
                 // The buffer starts filled, so the empty string afterwards proves that the
                 // failing call cleared it.
                 std::strcpy(text, "#37");
                 return WinQueryClassName(stale, sizeof text, text) == 0 && text[0] == '\0';
             }},
            {"WinQueryWindowText",
             [&] {
                 std::strcpy(text, "old");
                 return WinQueryWindowText(stale, sizeof text, text) == 0 && text[0] == '\0';
             }},
            {"WinQueryWindowTextLength", [&] { return WinQueryWindowTextLength(stale) == 0; }},
            {"WinSetWindowText", [&] { return !WinSetWindowText(stale, "x"); }},
            {"WinSetWindowPtr", [&] { return !WinSetWindowPtr(stale, QWL_USER, &marker); }},
            {"WinQueryWindowPtr", [&] { return WinQueryWindowPtr(stale, QWL_USER) == nullptr; }},
            {"WinSetWindowULong", [&] { return !WinSetWindowULong(stale, QWL_USER, 1); }},
            {"WinQueryWindowULong", [&] { return WinQueryWindowULong(stale, QWL_USER) == 0; }},
            {"WinSendMsg", [&] { return WinSendMsg(stale, WM_CLOSE, 0, 0) == nullptr; }},
            {"WinSetFocus", [&] { return !WinSetFocus(HWND_DESKTOP, stale); }},
            {"WinSetActiveWindow", [&] { return !WinSetActiveWindow(HWND_DESKTOP, stale); }},
            {"WinSetWindowPos",
             [&] { return !WinSetWindowPos(stale, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER); }},
            {"WinQueryWindowPos",
             [&] {
                 SWP swp{};
                 // Unlike the text queries, this call must leave its output alone when it fails;
                 // the 7 shows whether it did.
                 swp.x = 7;
                 return !WinQueryWindowPos(stale, &swp) && swp.x == 7;
             }},
            {"WinQueryAnchorBlock", [&] { return WinQueryAnchorBlock(stale) == 0; }},
            {"WinCreateWindow as parent",
             [&] {
                 // The class and the stacking place are valid, which leaves the parent as the
                 // reason for the failure.
                 return WinCreateWindow(stale, WC_STATIC, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0,
                                        nullptr, nullptr) == 0;
             }},
            {"WinSetWindowPos behind it",
             [&] { return !WinSetWindowPos(frame, stale, 0, 0, 0, 0, SWP_ZORDER); }},
        };
        for (const Case &row : cases)
            EXPECT_TRUE(row.fails()) << row.name << " with handle " << stale;
    }
    // The failed focus, activation and stacking calls must not have had half an effect: "F" is
    // still active, has no sibling left below it, and still holds its client.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
    EXPECT_EQ(WinQueryWindow(frame, QW_NEXT), 0u);
    EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
}

TEST_F(StaleHandles, AnOwnerThatIsGoneIsNoLongerReported)
{
    HWND owner = Frame("Owner");
    HWND frame = Frame("F");
    // The owner is a different frame from the parent. Without the last argument Child would make
    // the parent the owner as well, and the two relations could not be told apart.
    HWND owned = Child(frame, WC_STATIC, 1, WS_VISIBLE, owner);
    ASSERT_EQ(WinQueryWindow(owned, QW_OWNER), owner);
    WinDestroyWindow(owner);
    EXPECT_EQ(WinQueryWindow(owned, QW_OWNER), 0u);
}

// A dialog whose procedure destroys the dialog when a control notifies it: the control's own
// handling goes on over a window that no longer exists.
TEST_F(StaleHandles, ControlsSurviveTheirDialogBeingDestroyedByANotification)
{
    // The first item describes the dialog itself, the others its controls, which the actions below
    // find by their identifiers.
    auto dialogTemplate = Template({
        Item(10, WC_FRAME, 0, 0, 0, 100, 100, "Dialog"),
        Item(11, WC_BUTTON, WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 10, 10, "box"),
        Item(12, WC_COMBOBOX, WS_VISIBLE | CBS_DROPDOWNLIST, 0, 20, 10, 10, ""),
        Item(13, WC_NOTEBOOK, WS_VISIBLE, 0, 40, 10, 10, ""),
    });
    struct Case {
        const char *name;
        // Each action makes one control notify the dialog, and expects the call to report success
        // even though the control is destroyed before the call returns.
        std::function<void(HWND dialog)> act;
    } cases[] = {
        {"check box click",
         [](HWND dialog) { EXPECT_TRUE(win::host::Click(WinWindowFromID(dialog, 11))); }},
        {"list pick",
         [](HWND dialog) {
             HWND list = WinWindowFromID(dialog, 12);
             // Filling the list must not send WM_CONTROL: the script would destroy the dialog
             // before the pick. The same holds for inserting the notebook page.
             WinSendMsg(list, LM_INSERTITEM, MP(LIT_END), MPFROMP("F1"));
             EXPECT_TRUE(win::host::PickListItem(list, 0));
         }},
        {"notebook page turn",
         [](HWND dialog) {
             HWND book = WinWindowFromID(dialog, 13);
             MPARAM page = WinSendMsg(book, BKM_INSERTPAGE, 0, MPFROM2SHORT(0, BKA_LAST));
             EXPECT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_TURNTOPAGE, page, 0)));
         }},
    };
    for (const Case &row : cases) {
        int notifications = 0;
        // The script holds a reference to this round's counter. The next round replaces it, and
        // TearDown clears it before destroying the remaining windows, so it does not run once the
        // counter is gone.
        g_script = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
            if (msg == WM_CONTROL) {
                ++notifications;
                // Destroys the dialog, and with it the control that is still in the middle of
                // sending this message.
                WinDestroyWindow(hwnd);
                return MRESULT(nullptr);
            }
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        };
        HWND dialog = win::CreateDialog(HWND_DESKTOP, 0, TestDialogProc, dialogTemplate, nullptr);
        ASSERT_NE(dialog, 0u) << row.name;
        row.act(dialog);
        EXPECT_FALSE(WinIsWindow(0, dialog)) << row.name;
        // A control that has more to report for the same action must notice that it is gone after
        // the first notification and stop there.
        EXPECT_EQ(notifications, 1) << row.name << ": nothing more once the dialog is gone";
    }
}

} // namespace
