// Frame windows and their client. Host-internal.
#pragma once

#include "base/types.h"

namespace win {

// A frame titled `title` with its creation flags and, when clientClass names a class, a client
// window FID_CLIENT owned by the frame; 0 (and no window left behind) when either fails.
HWND CreateStdWindow(HWND parent, ULONG style, ULONG createFlags, const char *clientClass,
                     const char *title, ULONG clientStyle, HWND *client);

} // namespace win
