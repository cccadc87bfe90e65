// The active window and the focus window. Host-internal.
#pragma once

#include "base/types.h"

namespace win {

HWND ActiveWindow();
HWND FocusWindow();
// Activates the top-level window that hwnd is or lies in and brings it to the top, with the
// message boxes about it above it; the focus moves to it unless it is already inside. False for a
// hidden window.
bool Activate(HWND hwnd);
// Gives hwnd the focus and activates its top-level window; HWND_DESKTOP takes the focus away.
bool Focus(HWND hwnd);
// Called as hwnd leaves the tree; `below` was its next sibling. A destroyed active window hands
// activation and focus to the next visible top-level window.
void WindowGone(HWND hwnd, HWND below);

} // namespace win
