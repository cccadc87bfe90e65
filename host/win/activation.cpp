#include "win/activation.h"

#include <algorithm>

#include "win/driver_notices.h"
#include "win/message_box.h"
#include "win/messages.h"
#include "win/window_classes.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

HWND g_active = 0;
HWND g_focus = 0;
HWND g_bottom = 0;

// Tells a control of the system that it got or lost the focus (an entry field tells its owner
// in turn). Application windows hear nothing of it: the class library's windows never asked.
void TellFocus(HWND hwnd, HWND other, bool gaining)
{
    Window *window = Get(hwnd);
    if (window && !window->destroying && IsSystemProcedure(window->proc))
        Send(hwnd, WM_SETFOCUS, MPFROMHWND(other), MPFROMLONG(gaining));
}

// The one place activation and focus change, so that a display driver hears of every change.
void SetActivation(HWND active, HWND focus)
{
    if (active == g_active && focus == g_focus)
        return;
    HWND lost = g_focus;
    g_active = active;
    g_focus = focus;
    NoticeActivation(active, focus);
    if (lost != focus) {
        TellFocus(lost, focus, false);
        TellFocus(focus, lost, true);
    }
}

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
    // A hidden window (a view that stands for something shown elsewhere) never takes the
    // keyboard from the windows the user sees.
    if (!CanActivate(frame))
        return false;
    if (frame != g_bottom)
        SetZOrder(frame, HWND_TOP);
    for (HWND box : MessageBoxesOf(frame))
        SetZOrder(box, HWND_TOP);
    SetActivation(frame, TopLevelOf(g_focus) == frame ? g_focus : frame);
    return true;
}

bool Focus(HWND hwnd)
{
    if (hwnd == HWND_DESKTOP) {
        SetActivation(0, 0);
        return true;
    }
    Window *window = Get(hwnd);
    if (!window || window->destroying || !Activate(hwnd))
        return false;
    SetActivation(g_active, hwnd);
    return true;
}

bool host::SetBottomWindow(HWND frame)
{
    if (frame != 0 && TopLevelOf(frame) != frame)
        return false;
    if (frame == g_bottom)
        return true;
    g_bottom = frame;
    // A display shows the desktop's window apart from the others: below them, filling the screen.
    NoticeZOrder(HWND_DESKTOP);
    return true;
}

HWND host::QueryBottomWindow()
{
    return g_bottom;
}

void WindowGone(HWND hwnd, HWND below)
{
    if (g_bottom == hwnd)
        g_bottom = 0;
    if (g_active == hwnd) {
        HWND next = NextActive(below);
        if (!next || !Activate(next))
            SetActivation(0, 0);
    } else if (g_focus == hwnd) {
        Window *active = Get(g_active);
        SetActivation(g_active, active && !active->destroying ? g_active : 0);
    }
}

} // namespace win
