// Which notebook the keys are in, for the keys that work anywhere in it.
#pragma once

#include "base/types.h"

namespace screen {

// The notebook that `hwnd` is, or whose page holds it; 0 when there is none.
HWND NotebookOf(HWND hwnd);

} // namespace screen
