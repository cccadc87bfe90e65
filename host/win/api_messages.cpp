// Public message calls: sending, and the default handling of windows and dialogs.
#include "spy/spy.h"
#include "win/default_procedures.h"
#include "win/messages.h"
#include "win/win.h"
#include "win/window_tree.h"

namespace {

// Messages whose mp2 is a text are recorded with the text, so that a record reads as what was
// shown rather than where it lay.
spy::Value SecondParameter(ULONG msg, MPARAM mp2)
{
    switch (msg) {
    case BKM_SETSTATUSLINETEXT:
    case BKM_SETTABTEXT:
    case LM_INSERTITEM:
        return spy::Text(static_cast<const char *>(mp2));
    default:
        return spy::V(mp2);
    }
}

} // namespace

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return spy::Nested("WinSendMsg",
                       {spy::V(hwnd), spy::V(msg), spy::V(mp1), SecondParameter(msg, mp2)}, [&] {
                           if (spy::ShouldFail("WinSendMsg"))
                               return MRESULT(nullptr);
                           return win::Send(hwnd, msg, mp1, mp2);
                       });
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return spy::Nested("WinDefWindowProc", {spy::V(hwnd), spy::V(msg), spy::V(mp1), spy::V(mp2)},
                       [&] { return win::DefWindowProc(hwnd, msg, mp1, mp2); });
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return spy::Nested("WinDefDlgProc", {spy::V(hwnd), spy::V(msg), spy::V(mp1), spy::V(mp2)},
                       [&] { return win::DefDlgProc(hwnd, msg, mp1, mp2); });
}
