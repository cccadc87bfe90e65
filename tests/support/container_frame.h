// A visible top-level frame with a title bar and a container for its client, as a folder window
// is made: what the screen tests show, place and stack.
#pragma once

#include "win/win.h"

namespace wpt {

// The frame, 0 (and a test failure) when it could not be made.
HWND ContainerFrame(const char *title, ULONG flags = FCF_TITLEBAR);

} // namespace wpt
