#include "win/default_procedures.h"

#include "win/window_classes.h"
#include "win/window_tree.h"

namespace win {

MRESULT DefWindowProc(HWND, ULONG, MPARAM, MPARAM) { return 0; }

MRESULT DefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window *window = Get(hwnd);
    if (!window)
        return 0;
    switch (msg) {
    case WM_INITDLG: // FALSE: the dialog procedure left the focus to the system
    case WM_CONTROL:
        return 0;
    case WM_CLOSE:
        // A dialog inside another window is a page of it, and that window closes its pages; a
        // top-level dialog closes like a frame.
        if (window->parent == HWND_DESKTOP)
            DestroyWindow(hwnd);
        return 0;
    default: {
        const WindowClass *windowClass = FindClass(window->className);
        return windowClass ? windowClass->proc(hwnd, msg, mp1, mp2) : 0;
    }
    }
}

} // namespace win
