// X key symbols and the window system's virtual keys: the keys win.h names. Both Shift keys are
// VK_SHIFT, both Control keys VK_CTRL, both Alt keys VK_ALT.
#pragma once

#include "base/types.h"

namespace x11drv {

// The virtual key of a key symbol, 0 for a key the window system does not name.
LONG VirtualKeyOf(unsigned long keysym);

} // namespace x11drv
