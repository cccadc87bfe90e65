#include "win/activation.h"

#include <algorithm>

#include "win/window_tree.h"

namespace win {
namespace {

HWND g_active = 0;
HWND g_focus = 0;

bool CanActivate(HWND hwnd)
{
    Window *window = Get(hwnd);
    return window && !window->destroying && (window->style & WS_VISIBLE);
}

// The first top-level window that can be active, from `below` downwards, else from the top.
HWND NextActive(HWND below)
{
    const std::vector<HWND> &frames = Get(HWND_DESKTOP)->children;
    auto start = std::find(frames.begin(), frames.end(), below);
    auto it = std::find_if(start, frames.end(), CanActivate);
    if (it == frames.end())
        it = std::find_if(frames.begin(), frames.end(), CanActivate);
    return it == frames.end() ? 0 : *it;
}

} // namespace

HWND ActiveWindow() { return g_active; }
HWND FocusWindow() { return g_focus; }

bool Activate(HWND hwnd)
{
    HWND frame = TopLevelOf(hwnd);
    Window *window = Get(frame);
    if (!window || window->destroying)
        return false;
    SetZOrder(frame, HWND_TOP);
    g_active = frame;
    if (TopLevelOf(g_focus) != frame)
        g_focus = frame;
    return true;
}

bool Focus(HWND hwnd)
{
    if (hwnd == HWND_DESKTOP) {
        g_focus = 0;
        g_active = 0;
        return true;
    }
    Window *window = Get(hwnd);
    if (!window || window->destroying || !Activate(hwnd))
        return false;
    g_focus = hwnd;
    return true;
}

void WindowGone(HWND hwnd, HWND below)
{
    if (g_active == hwnd) {
        g_active = 0;
        g_focus = 0;
        if (HWND next = NextActive(below))
            Activate(next);
    } else if (g_focus == hwnd) {
        Window *active = Get(g_active);
        g_focus = active && !active->destroying ? g_active : 0;
    }
}

} // namespace win
