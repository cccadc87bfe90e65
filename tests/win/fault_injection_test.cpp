// Every call that can fail can be made to fail once, reports the failure in the record, and
// works again afterwards.
#include <cstring>
#include <functional>

#include "win_test_support.h"

namespace {

using namespace wintest;

class FaultInjection : public WinTest {};

// The objects made first give each query a true answer other than zero, so that a zero can only be
// the injected failure.
TEST_F(FaultInjection, EachCallFailsWhenToldAndThenWorksAgain)
{
    HWND client = 0;
    HWND frame = Frame("Folder", WC_CONTAINER, &client);
    HWND below = Frame("Below");
    // With the frame on top, `below` is the next window after it, so QW_NEXT has something to
    // find.
    WinSetActiveWindow(HWND_DESKTOP, frame);
    int marker = 0;
    // A pointer that is not null, so a null from WinQueryWindowPtr means failure. The
    // WinSetWindowULong row later stores 1 in the same place, which the row after it reads.
    WinSetWindowPtr(client, QWL_USER, &marker);
    HWND box = Child(frame, WC_BUTTON, 5, WS_VISIBLE | BS_AUTOCHECKBOX);
    WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), 0);
    char text[260];

    struct Case {
        // Used both to choose the call that fails and to find it in the record, so it must be the
        // recorded name.
        const char *op;
        // Run twice for each row, so it has to leave things fit for a second run.
        std::function<bool()> failed; // whether the call answered as a failure
    } cases[] = {
        {"WinQueryActiveWindow", [&] { return WinQueryActiveWindow(HWND_DESKTOP) == 0; }},
        {"WinQueryWindow", [&] { return WinQueryWindow(frame, QW_NEXT) == 0; }},
        {"WinWindowFromID", [&] { return WinWindowFromID(frame, FID_CLIENT) == 0; }},
        {"WinQueryClassName",
         [&] {
             // Filled beforehand, so an empty text afterwards shows that the failing call cleared
             // the buffer.
             std::strcpy(text, "#37");
             return WinQueryClassName(client, sizeof text, text) == 0 && text[0] == '\0';
         }},
        {"WinSetFocus", [&] { return !WinSetFocus(HWND_DESKTOP, client); }},
        {"WinSetActiveWindow", [&] { return !WinSetActiveWindow(HWND_DESKTOP, below); }},
        {"WinSendMsg", [&] { return WinSendMsg(box, BM_QUERYCHECK, 0, 0) == nullptr; }},
        {"WinQueryAnchorBlock", [&] { return WinQueryAnchorBlock(HWND_DESKTOP) == 0; }},
        {"WinSetWindowPtr", [&] { return !WinSetWindowPtr(client, QWL_USER, &marker); }},
        {"WinQueryWindowPtr", [&] { return WinQueryWindowPtr(client, QWL_USER) == nullptr; }},
        {"WinSetWindowULong", [&] { return !WinSetWindowULong(client, QWL_USER, 1); }},
        {"WinQueryWindowULong", [&] { return WinQueryWindowULong(client, QWL_USER) == 0; }},
        {"WinSetWindowText", [&] { return !WinSetWindowText(client, "text"); }},
        {"WinQueryWindowText",
         [&] { return WinQueryWindowText(client, sizeof text, text) == 0 && text[0] == '\0'; }},
        {"WinSetWindowPos",
         [&] { return !WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER); }},
        {"WinQueryWindowPos",
         [&] {
             SWP swp{};
             return !WinQueryWindowPos(frame, &swp);
         }},
        {"WinRegisterClass",
         [&] { return !WinRegisterClass(hab_, "Registered", TestClientProc, 0, 0); }},
        {"WinCreateWindow",
         [&] {
             return WinCreateWindow(frame, WC_STATIC, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr,
                                    nullptr) == 0;
         }},
        {"WinCreateStdWindow",
         [&] {
             // Starts at a value other than 0, so a 0 afterwards was written by the call.
             HWND made = 1;
             HWND std = WinCreateStdWindow(HWND_DESKTOP, 0, nullptr, WC_CONTAINER, "", 0, 0, 0,
                                           &made);
             // Reached on the second run, when the call works and its window has to be removed
             // again.
             if (std)
                 WinDestroyWindow(std);
             return std == 0 && made == 0;
         }},
        {"WinDestroyWindow",
         [&] {
             HWND scratch = WinCreateWindow(frame, WC_STATIC, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 9,
                                            nullptr, nullptr);
             // On the first run the window must survive the failed call and go with the next. On
             // the second the first call succeeds, and the function answers false at once.
             return !WinDestroyWindow(scratch) && WinIsWindow(0, scratch) &&
                    WinDestroyWindow(scratch);
         }},
    };
    for (const Case &row : cases) {
        // Gives WinQueryWindowText something to read, and comes before the failure is armed so
        // that it cannot use it up.
        WinSetWindowText(client, "#37");
        spy::Start();
        spy::FailNext(row.op, 1);
        EXPECT_TRUE(row.failed()) << row.op << " did not fail when told to";
        auto recorded = wpt::CallsNamed(spy::Calls(), row.op);
        ASSERT_FALSE(recorded.empty()) << row.op << " was not recorded";
        // The first recorded call is the one that was made to fail; whatever its return type,
        // failure is recorded as zero.
        EXPECT_EQ(recorded.front().result, spy::Value{std::uint64_t{0}}) << row.op;
        EXPECT_FALSE(row.failed()) << row.op << " still fails";
    }
}

} // namespace
