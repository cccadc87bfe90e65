// Message boxes, as the rest of the window system sees them. Host-internal.
#pragma once

#include <vector>

#include "base/types.h"

namespace win {

// The message boxes about the window `owner`, which stay above it.
std::vector<HWND> MessageBoxesOf(HWND owner);

} // namespace win
