// Whether a window manager runs on the screen, and what it understands. A manager is known by
// what every one of them must do, whether or not it announces itself the EWMH way: it takes
// SubstructureRedirect on the root (which only one client can hold), and a manager of ICCCM 2.0
// owns the WM_Sn selection. Internal to the backend.
#pragma once

#include <X11/Xlib.h>

namespace x11drv {

struct WindowManagerInfo {
    bool running = false;
    // It announces itself with a live _NET_SUPPORTING_WM_CHECK window and lists what it
    // supports in _NET_SUPPORTED.
    bool ewmh = false;
    bool activeWindow = false; // it activates a window on a _NET_ACTIVE_WINDOW request
    bool desktopType = false;  // it keeps a window of _NET_WM_WINDOW_TYPE_DESKTOP below the others
};

WindowManagerInfo FindWindowManager(Display *display, int screen);

} // namespace x11drv
