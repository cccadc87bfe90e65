// The default handling of windows and dialogs, as WinDefWindowProc and WinDefDlgProc give it.
// Host-internal: the system's own procedures call these, not the recorded public calls.
#pragma once

#include "base/types.h"

namespace win {

MRESULT DefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT DefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace win
