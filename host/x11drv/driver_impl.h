// The driver's state: the connection, one surface per mirrored window, and the input in flight.
// Internal to the driver.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "win/win_host.h"
#include "x11drv/display_list.h"
#include "x11drv/text_metrics.h"
#include "x11drv/x11_driver.h"

typedef struct _cairo_surface cairo_surface_t;

namespace x11drv {

// An X window that shows one window of the model: a top-level window, or the pop-up of a
// dropped list (keyed by the list's handle). Drawing goes to a pixmap of the same size first,
// which is copied to the window, so that nothing flickers and an exposure needs no repaint.
struct Surface {
    HWND hwnd = 0;
    bool popup = false; // a menu or a list: override-redirect, above everything
    bool list = false;
    Window window = 0;
    Pixmap pixmap = 0;
    cairo_surface_t *cairo = nullptr;
    int x = 0, y = 0; // where a pop-up lies on the screen
    Size size;        // what the X window has now
    Size preferred;   // what was last asked for
    bool mapped = false;
    bool viewable = false;
    bool fresh = true; // nothing painted yet, or the pixmap is new
    std::string title;
    std::vector<DisplayItem> painted;
};

struct Atoms {
    Atom wmProtocols, wmDeleteWindow, netWmName, utf8String, hwnd, displayList, windowType,
        windowTypeDesktop;
};

struct Driver::Impl {
    Display *display = nullptr;
    int screen = 0;
    Window root = 0;
    Atoms atoms{};
    bool windowManager = false;
    bool lost = false; // the connection to the server is gone: nothing more is sent
    bool detectableRepeat = false; // the server sends a held key's repeats as presses alone
    TextMetrics metrics;

    std::map<HWND, Surface> surfaces;
    std::map<Window, HWND> byWindow;
    std::set<HWND> gone; // destroyed, though the record may still be in the tree
    HWND desktop = 0;
    int cascade = 0;
    std::vector<Window> stacking;
    Window focused = 0;
    bool needsSync = true;
    bool processing = false;

    // Input in flight.
    std::set<unsigned> keysDown;     // X key codes
    std::map<LONG, int> virtualDown; // how many keys hold each virtual key down
    HWND pressedCheckBox = 0;
    struct Click {
        HWND container = 0;
        LONG index = -1;
        Time time = 0;
    } lastClick;
    // A frame dragged by its title bar, where there is no window manager to move it.
    struct Drag {
        Window window = 0;
        int dx = 0, dy = 0; // the pointer within the window
    } drag;
    int menuX = 100, menuY = 100; // where the next menu opens, on the screen
    bool grabbed = false;

    ~Impl();

    // ---- Surfaces (surfaces.cpp) ----
    // Brings the X windows in line with the model: made, shown, hidden, destroyed, titled,
    // stacked and repainted where what they show changed.
    void Sync();
    Surface *Find(HWND hwnd);
    void DestroySurface(HWND hwnd);
    void CopyToWindow(const Surface &surface, const Rect &rect);
    void Resized(Surface &surface, Size size);

    // ---- Input (pointer_input.cpp, key_input.cpp) ----
    void HandleEvent(XEvent &event);
    void OnButtonPress(const XButtonEvent &event);
    void OnButtonRelease(const XButtonEvent &event);
    void OnMotion(const XMotionEvent &event);
    void OnKeyPress(const XKeyEvent &event);
    void OnKeyRelease(XKeyEvent &event);
    // The key state from the server's keymap, for input that went elsewhere meanwhile.
    void ResyncKeys();
    bool AnyPopup() const;
    // Puts away every dropped list and pop-up menu, as a click elsewhere or Escape does.
    void DismissPopups();

  private:
    Surface &MakeSurface(HWND hwnd, bool popup, bool list, Rect where);
    void Place(Surface &surface, const win::host::WindowInfo &info);
    void KeepOnScreen(Surface &surface);
    void UpdateTitle(Surface &surface, const std::string &text);
    void Repaint(Surface &surface, std::vector<DisplayItem> items);
    void ShapeToMenus(Surface &surface, const std::vector<DisplayItem> &items);
    void SyncLists(const std::set<HWND> &dropped);
    void Restack(const std::vector<HWND> &order);
    void FocusActive();
    void ActivateFor(HWND topLevel, const DisplayItem &hit);
    void PressInFrame(const XButtonEvent &event, const DisplayItem &hit);
    void PressInPopup(const DisplayItem &hit);
    HWND FocusedContainer() const;
    void ListKey(HWND list, KeySym keysym);
    void MenuKey(HWND menu, KeySym keysym);
    void ContainerKey(HWND container, KeySym keysym);
    void ControlKey(HWND focus, KeySym keysym);
};

} // namespace x11drv
