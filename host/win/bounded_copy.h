// Copying a text into a caller's fixed buffer. Host-internal.
#pragma once

#include <string_view>

#include "base/types.h"

namespace win {

// Copies at most cchMax - 1 characters and a terminator; answers the number copied. Writes
// nothing when there is no buffer or no room.
LONG CopyBounded(std::string_view text, LONG cchMax, char *buffer);

} // namespace win
