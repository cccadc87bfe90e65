// The controls that keep nothing of their own: static text, group boxes, and the desktop.
#include "win/default_procedures.h"
#include "win/system_procedures.h"

namespace win {

MRESULT DesktopProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return DefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return DefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace win
