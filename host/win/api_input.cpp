// Public key-state call.
#include "spy/spy.h"
#include "win/key_state.h"
#include "win/win.h"

LONG WinGetKeyState(HWND hwndDesktop, LONG vkey)
{
    // The key's state is looked up only for the desktop; any other handle reads as 0.
    LONG state = hwndDesktop == HWND_DESKTOP ? win::KeyState(vkey) : 0;
    return spy::Ret("WinGetKeyState", state, {spy::V(hwndDesktop), spy::V(vkey)});
}
