// The state of the keys with the input being processed. Host-internal.
#pragma once

#include "base/types.h"

namespace win {

// KS_DOWN and KS_TOGGLE bits of the key; 0 for a code that names no key.
LONG KeyState(LONG vkey);

} // namespace win
