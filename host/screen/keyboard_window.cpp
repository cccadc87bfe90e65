/*
 * Steps from a focused frame down to its client by looking for the child whose id is FID_CLIENT.
 */
#include "screen/keyboard_window.h"

#include "win/win_host.h"

namespace screen {

HWND KeyboardWindow()
{
    HWND focus = win::host::QueryFocusWindow();
    auto info = win::host::QueryWindowInfo(focus);
    // A window without info is returned unchanged, as is a frame with no such child.
    if (!info || info->className != WC_FRAME)
        return focus;
    for (HWND child : win::host::QueryChildren(focus))
        if (auto client = win::host::QueryWindowInfo(child); client && client->id == FID_CLIENT)
            return child;
    return focus;
}

bool IsEntryField(HWND hwnd)
{
    auto info = win::host::QueryWindowInfo(hwnd);
    return info && info->className == WC_ENTRYFIELD;
}

} // namespace screen
