// The X11 backend's state: the connection and one X window per window shown. Internal to the
// backend.
#pragma once

#include <X11/Xlib.h>

#include <map>

#include "screen/screen.h"
#include "x11drv/x11_driver.h"

namespace x11drv {

// Drawing goes to a pixmap of the window's size first, which is copied to the window, so that
// nothing flickers and an exposure needs no repaint.
struct XSurface {
    screen::WindowRole role = screen::WindowRole::Frame;
    Window window = 0;
    Pixmap pixmap = 0;
    cairo_surface_t *cairo = nullptr;
    bool viewable = false;
    bool presented = false; // the pixmap holds a painting
};

struct Atoms {
    Atom wmProtocols, wmDeleteWindow, netWmName, utf8String, hwnd, windowType, windowTypeDesktop;
};

struct Driver::Impl {
    Display *display = nullptr;
    int screen = 0;
    Window root = 0;
    Atoms atoms{};
    bool windowManager = false;
    bool lost = false;             // the connection to the server is gone: nothing more is sent
    bool detectableRepeat = false; // the server sends a held key's repeats as presses alone

    std::map<HWND, XSurface> surfaces;
    std::map<Window, HWND> byWindow;
    HWND active = 0;    // the model's active frame
    Window focused = 0; // the window this backend gave the keyboard
    bool grabbed = false;

    ~Impl();

    XSurface *Find(HWND hwnd);
    HWND HwndOf(Window window) const;
    // With no window manager to do it, the active frame gets the keyboard once it can be seen.
    void FocusActive();
    void FreePixmap(XSurface &surface);

    // ---- What the server sends (event_dispatch.cpp, key_events.cpp) ----
    void HandleEvent(XEvent &event, screen::Screen &screen);
    void OnKeyPress(const XKeyEvent &event, screen::Screen &screen);
    void OnKeyRelease(const XKeyEvent &event, screen::Screen &screen);
    // The keyboard from the server's keymap, for input that went elsewhere meanwhile.
    void ResyncKeys(screen::Screen &screen);
};

} // namespace x11drv
