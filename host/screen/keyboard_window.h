// The window the keys work on: the focus window, or the client of a frame that has the focus
// itself (a frame just opened or activated hands the keys to what it shows: a folder's records,
// a notebook's tabs).
#pragma once

#include "base/types.h"

namespace screen {

HWND KeyboardWindow();
// Whether the window is an entry field, which takes the keys as typing.
bool IsEntryField(HWND hwnd);

} // namespace screen
