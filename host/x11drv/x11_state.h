// The X11 backend's state: the connection and one X window per window shown. Internal to the
// backend.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "x11drv/window_manager.h"
#include "x11drv/x11_driver.h"

namespace x11drv {

// Drawing goes to a pixmap of the window's size first, which is copied to the window, so that
// nothing flickers and an exposure needs no repaint.
struct XSurface {
    screen::WindowRole role = screen::WindowRole::Frame;
    Window window = 0;
    Pixmap pixmap = 0;
    cairo_surface_t *cairo = nullptr;
    screen::Rect where; // what the driver last asked for, on the screen
    bool viewable = false;
    bool presented = false; // the pixmap holds a painting
    bool iconic = false;    // a window manager iconified it, or another client unmapped it
    // A window manager frames, places and stacks it; the others (pop-ups, a desktop window the
    // manager would treat as any other) are the driver's own to place, stack and focus.
    bool managed = false;
};

struct Atoms {
    Atom wmProtocols, wmDeleteWindow, wmState, netWmName, utf8String, hwnd, netWmPid,
        netActiveWindow, windowType, typeDesktop, typeNormal, typeDialog, typePopupMenu,
        typeDropdownMenu, clipboard, targets, pasted;
};

struct Driver::Impl {
    Display *display = nullptr;
    int screen = 0;
    Window root = 0;
    Atoms atoms{};
    WindowManagerInfo manager;
    bool lost = false;             // the connection to the server is gone: nothing more is sent
    bool detectableRepeat = false; // the server sends a held key's repeats as presses alone

    std::map<HWND, XSurface> surfaces;
    std::map<Window, HWND> byWindow;
    HWND active = 0;    // the model's active frame
    Window focused = 0; // the window this backend gave the keyboard
    // The request that last gave it (or asked a manager to give it): a focus event the server
    // made before then is older news than that request.
    unsigned long focusRequest = 0;
    bool grabbed = false;
    Time lastUserTime = CurrentTime; // of the user's last key or button, by the server's clock
    std::vector<Window> stacked;     // top first, as the driver last stacked them
    // The clipboards: the window that owns them for the driver, what it holds in each it owns.
    Window selectionWindow = 0;
    std::map<win::host::Selection, std::string> owned;
    // The input method that composes characters (dead keys, compose sequences), if the server
    // and the locale offer one, and the input context of each window shown.
    XIM inputMethod = nullptr;
    std::map<Window, XIC> inputContexts;
    // The cursors of the pointer's shapes, made when first shown; the server frees them with
    // the connection.
    std::map<screen::PointerShape, Cursor> cursors;

    ~Impl();

    XSurface *Find(HWND hwnd);
    HWND HwndOf(Window window) const;
    // The active frame gets the keyboard once it can be seen: from the driver, or through the
    // window manager when it manages the frame.
    void FocusActive();
    void FreePixmap(XSurface &surface);
    // The window is going, or gone: nothing of it is kept, and a pop-up's pointer grab ends
    // with the last pop-up.
    void Drop(HWND hwnd);

    // ---- What the driver tells a window manager (manager_hints.cpp) ----
    // Who made the window and what it is, for the window manager and the user's tools.
    void Identify(const XSurface &surface, HWND owner);
    // Where and how large the window is to be, and that the position is its own, not its
    // manager's frame's.
    void SetSizeHints(const XSurface &surface);

    // ---- Order and activation through a window manager (manager_requests.cpp) ----
    // The managed windows from the top down: those out of that order are raised, each through
    // the manager, which stacks its frames (the windows themselves are no siblings any more).
    void RaiseManaged(const std::vector<Window> &topFirst);
    void AskToActivate(const XSurface &surface);
    void GiveFocus(Window window, Time time);

    // ---- The clipboards (selections.cpp) ----
    Atom SelectionAtom(win::host::Selection which) const;
    void OwnSelection(win::host::Selection which, const std::string &utf8);
    void OnSelectionRequest(const XSelectionRequestEvent &request);
    void OnSelectionClear(const XSelectionClearEvent &event);
    // The selection's text in that form from its owner; nothing when it refuses or is silent.
    std::optional<std::string> Convert(Atom selection, Atom target);

    // ---- Typing (input_method.cpp) ----
    void OpenInputMethod();
    void CreateInputContext(Window window);
    void DestroyInputContext(Window window);
    void InputContextFocus(Window window, bool in);
    // What the key typed, in UTF-8.
    std::string TypedText(XKeyEvent &event);

    // ---- What the server sends (event_dispatch.cpp, key_events.cpp) ----
    void HandleEvent(XEvent &event, screen::Screen &screen);
    void OnKeyPress(XKeyEvent &event, screen::Screen &screen);
    void OnKeyRelease(const XKeyEvent &event, screen::Screen &screen);
    // The keyboard from the server's keymap, for input that went elsewhere meanwhile.
    void ResyncKeys(screen::Screen &screen);
    // Where the window lies on the screen now, moved by whomever (event_dispatch.cpp).
    void OnConfigure(const XConfigureEvent &event, screen::Screen &screen);
    void OnMapped(HWND hwnd, XSurface &surface, bool mapped, screen::Screen &screen);
    void OnDestroyed(HWND hwnd, screen::Screen &screen);
    void OnFocusIn(HWND hwnd, const XFocusChangeEvent &event, screen::Screen &screen);
};

} // namespace x11drv
