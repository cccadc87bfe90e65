// What a desktop reads to show the windows, and what its display driver tells back: host-only,
// unrecorded.
#include "win/activation.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win::host {

std::optional<WindowInfo> QueryWindowInfo(HWND hwnd)
{
    const Window *window = Get(hwnd);
    if (!window)
        return std::nullopt;
    // Filled by position: the order must match the fields of WindowInfo, or values of like type
    // swap silently.
    return WindowInfo{window->hwnd, window->parent, window->owner, window->className,
                      window->id,   window->text,   window->style, window->x,
                      window->y,    window->cx,     window->cy,    window->dialog};
}

std::vector<HWND> QueryChildren(HWND hwnd)
{
    const Window *window = Get(hwnd);
    // An unknown handle and a window without children both give an empty vector; the result is a
    // copy, so later changes to the tree don't reach it.
    return window ? window->children : std::vector<HWND>();
}

bool SetWindowPlace(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy)
{
    Window *window = Get(hwnd);
    // Checked before anything is written, so a refused call leaves the old place whole; 1 by 1 is
    // the smallest size accepted.
    if (!window || window->parent != HWND_DESKTOP || cx < 1 || cy < 1)
        return false;
    window->x = x;
    window->y = y;
    window->cx = cx;
    window->cy = cy;
    return true;
}

HWND QueryActive() { return ActiveWindow(); }
HWND QueryFocusWindow() { return FocusWindow(); }

} // namespace win::host
