// What a desktop reads to show the windows: host-only, unrecorded.
#include "win/activation.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win::host {

std::optional<WindowInfo> QueryWindowInfo(HWND hwnd)
{
    const Window *window = Get(hwnd);
    if (!window)
        return std::nullopt;
    return WindowInfo{window->hwnd, window->parent, window->owner, window->className,
                      window->id,   window->text,   window->style, window->x,
                      window->y,    window->cx,     window->cy,    window->dialog};
}

std::vector<HWND> QueryChildren(HWND hwnd)
{
    const Window *window = Get(hwnd);
    return window ? window->children : std::vector<HWND>();
}

HWND QueryActive() { return ActiveWindow(); }
HWND QueryFocusWindow() { return FocusWindow(); }

} // namespace win::host
