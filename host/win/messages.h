// Delivering messages to window procedures. Host-internal.
#pragma once

#include "base/types.h"

namespace win {

// Calls the window's procedure; 0 when hwnd names no window. WinSendMsg records itself, so this
// records nothing.
MRESULT Send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A message the system sends on its own (creation, destruction, notifications, WM_INITDLG):
// recorded as "Message" (hwnd, msg, mp1, mp2) when an application's procedure receives it.
MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// WM_CONTROL from a control to its owner: its identifier and the code in mp1. What the owner
// answers; 0 when the control has no owner.
MRESULT NotifyOwner(HWND control, USHORT code, MPARAM mp2);

} // namespace win
