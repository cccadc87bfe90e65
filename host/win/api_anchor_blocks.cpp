// Public anchor-block calls.
#include "spy/spy.h"
#include "win/anchor_blocks.h"
#include "win/win.h"
#include "win/window_tree.h"

HAB WinInitialize(ULONG flOptions)
{
    if (spy::ShouldFail("WinInitialize"))
        return spy::Ret("WinInitialize", HAB(0), {spy::V(flOptions)});
    return spy::Ret("WinInitialize", win::InitializeAnchorBlock(), {spy::V(flOptions)});
}

BOOL WinTerminate(HAB hab)
{
    return spy::Ret("WinTerminate", BOOL(win::TerminateAnchorBlock(hab)), {spy::V(hab)});
}

HAB WinQueryAnchorBlock(HWND hwnd)
{
    if (spy::ShouldFail("WinQueryAnchorBlock"))
        return spy::Ret("WinQueryAnchorBlock", HAB(0), {spy::V(hwnd)});
    HAB hab = 0;
    // The desktop is answered with the calling thread's own block, which is 0 when that thread has
    // none.
    if (hwnd == HWND_DESKTOP)
        hab = win::CurrentAnchorBlock();
    else if (const win::Window *window = win::Get(hwnd))
        hab = window->hab;
    // A window keeps the handle stored in it even after that block was terminated, so the handle
    // is checked against the live ones. An unknown window leaves hab at 0, which is never live.
    if (!win::IsAnchorBlock(hab))
        hab = 0;
    return spy::Ret("WinQueryAnchorBlock", hab, {spy::V(hwnd)});
}
