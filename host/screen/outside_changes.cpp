// What a window manager or another client does to the windows the screen shows, told to the
// model: a window iconified or unmapped is a hidden frame, one destroyed is a closed frame, one
// given the keyboard is the active frame.
#include "screen/screen_impl.h"
#include "win/win_host.h"

namespace screen {

void Screen::Impl::HiddenOutside(HWND hwnd)
{
    Surface *surface = Find(hwnd);
    if (!surface || !surface->shown)
        return;
    if (surface->Popup()) {
        DismissPopups();
        return;
    }
    surface->shown = false;
    surface->away = true;
    auto info = win::host::QueryWindowInfo(hwnd);
    if (!info || !(info->style & WS_VISIBLE))
        return;
    WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDE);
    if (win::host::QueryActive() != hwnd)
        return;
    // The user works on in the next window down, as when a frame closes.
    for (HWND next : win::host::QueryChildren(HWND_DESKTOP))
        if (auto other = win::host::QueryWindowInfo(next);
            other && other->className != WC_MENU && (other->style & WS_VISIBLE)) {
            WinSetActiveWindow(HWND_DESKTOP, next);
            return;
        }
}

void Screen::Impl::RestoredOutside(HWND hwnd)
{
    Surface *surface = Find(hwnd);
    if (!surface || !surface->away)
        return;
    surface->away = false;
    surface->shown = true;
    auto info = win::host::QueryWindowInfo(hwnd);
    if (info && !(info->style & WS_VISIBLE))
        WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_SHOW);
}

void Screen::Impl::DestroyedOutside(HWND hwnd)
{
    Surface *surface = Find(hwnd);
    if (!surface)
        return;
    bool popup = surface->Popup();
    DestroySurface(hwnd);
    needsSync = true;
    if (popup)
        DismissPopups();
    else if (win::host::QueryWindowInfo(hwnd))
        WinSendMsg(hwnd, WM_CLOSE, 0, 0);
}

void Screen::Impl::ActivatedOutside(HWND hwnd)
{
    Surface *surface = Find(hwnd);
    if (!surface || surface->Popup() || !surface->shown || win::host::QueryActive() == hwnd)
        return;
    WinSetActiveWindow(HWND_DESKTOP, hwnd);
}

} // namespace screen
