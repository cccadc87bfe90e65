// A display driver presents the windows on a real screen and feeds the user's input back in. The
// window system stays the model: it owns every window, its state, z-order, activation and focus,
// and tells the registered driver what changed; the driver reads the model back (win_host.h) to
// repaint. With no driver registered nothing is told and nothing else changes. Host-only (C++).
#pragma once

#include "win/clipboard.h"
#include "win/win.h"

namespace win::host {

class DisplayDriver
{
  public:
    virtual ~DisplayDriver() = default;

    // Notices come as the changes happen, also from inside a window procedure; one may name a
    // window the driver was not told about (a child made during its parent's WM_CREATE, a window
    // refused while being made), which the driver looks up or ignores.

    // A window was made and its WM_CREATE accepted it.
    virtual void WindowCreated(HWND hwnd) = 0;
    // A window is about to leave the tree: its children are gone, its own record is still there.
    virtual void WindowDestroyed(HWND hwnd) = 0;
    // Its position, size or visibility changed.
    virtual void WindowPlaced(HWND hwnd) = 0;
    // The order of a window's children changed (HWND_DESKTOP: the top-level windows).
    virtual void ZOrderChanged(HWND parent) = 0;
    // The active window or the focus window changed; either may be 0.
    virtual void ActivationChanged(HWND active, HWND focus) = 0;
    // What a window shows changed: its text, check state, list items, selection or whether its
    // list is dropped, a notebook's pages or top page, a container's records, selection or
    // scrolling, a menu's open submenu.
    virtual void LookChanged(HWND hwnd) = 0;

    // The clipboard of the screen, where it has one: then the window system's clipboard is the
    // screen's, shared with the screen's other programs.
    virtual bool HasClipboard() const { return false; }
    virtual void SetClipboardText(Selection, const std::string &) {}
    virtual std::string QueryClipboardText(Selection) { return {}; }
};

// Registers the driver the window system tells from now on (one at a time), or none (nullptr).
// The driver outlives its registration; it is never owned by the window system.
void SetDisplayDriver(DisplayDriver *driver);
// The driver registered now, or null.
DisplayDriver *QueryDisplayDriver();

} // namespace win::host
