// What the screen layer needs of a window system: the short list of duties a backend has. The
// screen layer decides which windows show, where, in which order, and what they show; a backend
// only makes its windows, presents what was painted and delivers the user's input. Windows are
// named by the model's handle: a top-level window, or a dropped list's pop-up by the list's.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "screen/geometry.h"
#include "win/clipboard.h"

typedef struct _cairo_surface cairo_surface_t;

namespace screen {

class Screen;

enum class WindowRole {
    Frame,   // a top-level frame or dialog
    Desktop, // the frame that fills the screen below every other window
    Menu,    // a pop-up menu: above everything, placed by the program
    List,    // a dropped list's items: the same
};

// What the pointer shows: the usual arrow, or, while a record is dragged, what a drop where it
// is would do.
enum class PointerShape { Arrow, Move, NoDrop };

// The least a frame is made, by the user or a window manager: its title bar and close control
// still show.
inline constexpr Size kLeastFrame = {120, 80};

class Backend {
  public:
    virtual ~Backend() = default;

    virtual Size ScreenSize() const = 0;
    // A window manager places, stacks and focuses the frames; without one the screen layer
    // lets the user drag them by their title bars.
    virtual bool WindowManager() const = 0;

    // Makes a window at `where` on the screen, not shown yet. `owner`: the window a dialog is
    // about (a message box's), else 0.
    virtual void Create(HWND hwnd, WindowRole role, Rect where, HWND owner) = 0;
    // Puts the window away at once, even if no input is handled for a while.
    virtual void Destroy(HWND hwnd) = 0;
    virtual void Show(HWND hwnd) = 0;
    virtual void Move(HWND hwnd, int x, int y) = 0;
    // Asks for the window to be `size` large (a window manager may say otherwise later).
    virtual void SetSize(HWND hwnd, Size size) = 0;
    // A surface of `size` to paint the window on, in place of the one before; the backend owns
    // it until the next call for the window or its Destroy.
    virtual cairo_surface_t *NewSurface(HWND hwnd, Size size) = 0;
    // What was painted on the surface within `damage` shows.
    virtual void Present(HWND hwnd, const std::vector<Rect> &damage) = 0;
    // Only these parts of the window show (a menu with a submenu open: its columns).
    virtual void ShapeTo(HWND hwnd, const std::vector<Rect> &parts) = 0;
    virtual void SetTitle(HWND hwnd, const std::string &utf8) = 0;
    // The windows from the top down.
    virtual void Restack(const std::vector<HWND> &topFirst) = 0;
    // The model's active frame is this one now, or the user clicked into it at `time`: where
    // the keyboard goes to a window by the backend's own doing, it goes there.
    virtual void Activate(HWND frame) = 0;
    virtual void Clicked(HWND frame, unsigned long time) = 0;
    // A point of a window on the screen.
    virtual Point ToScreen(HWND hwnd, Point at) const = 0;
    // The pointer shows `shape` over every window of the program's from now on.
    virtual void SetPointerShape(PointerShape shape) = 0;

    // The window system's clipboard and primary selection, which its other programs share: what
    // is set here they paste, and what they copied is read here. Reading from another program
    // waits for it a bounded while, answering the requests that come meanwhile; a program that
    // does not answer gives nothing.
    virtual void SetSelectionText(win::host::Selection which, const std::string &utf8) = 0;
    virtual std::string SelectionText(win::host::Selection which) = 0;

    // The descriptor that becomes readable when input comes, -1 when none does.
    virtual int EventFd() const = 0;
    // Hands every input that came to `screen` without waiting for more.
    virtual void DeliverEvents(Screen &screen) = 0;
    // Everything asked of the window system is done; whether new input came meanwhile.
    virtual bool RoundTrip() = 0;
    // The window system is gone: nothing is shown any more.
    virtual bool Lost() const = 0;
};

} // namespace screen
