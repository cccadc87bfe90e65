// Public activation and focus calls.
#include "spy/spy.h"
#include "win/activation.h"
#include "win/win.h"
#include "win/window_tree.h"

HWND WinQueryActiveWindow(HWND hwndDesktop)
{
    HWND active = 0;
    // Any handle but the desktop's gives 0, the same answer as when no window is active.
    if (!spy::ShouldFail("WinQueryActiveWindow") && hwndDesktop == HWND_DESKTOP)
        active = win::ActiveWindow();
    return spy::Ret("WinQueryActiveWindow", active, {spy::V(hwndDesktop)});
}

BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd)
{
    BOOL done = FALSE;
    // The desktop is refused as the window to activate. Taking the activation away goes through
    // WinSetFocus, where HWND_DESKTOP clears both the active window and the focus.
    if (!spy::ShouldFail("WinSetActiveWindow") && hwndDesktop == HWND_DESKTOP &&
        hwnd != HWND_DESKTOP)
        done = win::Activate(hwnd);
    return spy::Ret("WinSetActiveWindow", done, {spy::V(hwndDesktop), spy::V(hwnd)});
}

BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus)
{
    BOOL done = FALSE;
    // The focus also moves the activation: win::Focus first activates the top-level window around
    // hwndSetFocus and fails when that is hidden.
    if (!spy::ShouldFail("WinSetFocus") && hwndDesktop == HWND_DESKTOP)
        done = win::Focus(hwndSetFocus);
    return spy::Ret("WinSetFocus", done, {spy::V(hwndDesktop), spy::V(hwndSetFocus)});
}

HWND WinQueryFocus(HWND hwndDesktop)
{
    HWND focus = hwndDesktop == HWND_DESKTOP ? win::FocusWindow() : 0;
    return spy::Ret("WinQueryFocus", focus, {spy::V(hwndDesktop)});
}
