// Window words: the bytes a window's class reserves for the application. Host-internal.
#pragma once

#include <cstddef>

#include "base/types.h"

namespace win {

// Copies size bytes to or from the window's words at index; false when hwnd names no window or
// the range does not lie within its words.
bool SetWindowWord(HWND hwnd, LONG index, const void *value, std::size_t size);
bool QueryWindowWord(HWND hwnd, LONG index, void *value, std::size_t size);

} // namespace win
