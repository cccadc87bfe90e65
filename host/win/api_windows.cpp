// Public calls that create, destroy, relate and arrange windows.
#include "spy/spy.h"
#include "win/activation.h"
#include "win/anchor_blocks.h"
#include "win/bounded_copy.h"
#include "win/driver_notices.h"
#include "win/frame_window.h"
#include "win/win.h"
#include "win/window_classes.h"
#include "win/window_tree.h"

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData)
{
    // Both outcomes are recorded with the same parameters, so the record is written in one place.
    auto record = [&](BOOL result) {
        return spy::Ret("WinRegisterClass", result,
                        {spy::V(hab), spy::Text(pszClassName), spy::V(pfnWndProc), spy::V(flStyle),
                         spy::V(cbWindowData)});
    };
    // The name is checked before it is passed on, so the registration below never sees a null one.
    if (spy::ShouldFail("WinRegisterClass") || !win::IsAnchorBlock(hab) || !pszClassName)
        return record(FALSE);
    return record(win::RegisterClass(pszClassName, pfnWndProc, cbWindowData));
}

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams)
{
    auto create = [&] {
        // A class name is required, while a null pszName is passed on as it is.
        if (spy::ShouldFail("WinCreateWindow") || !pszClass)
            return HWND(0);
        // The braces fill the creation parameters by position, so this order has to follow the
        // order of the structure's fields.
        return win::CreateWindow({hwndParent, pszClass, pszName, flStyle, x, y, cx, cy, hwndOwner,
                                  hwndInsertBehind, id, pCtlData, pPresParams});
    };
    return spy::Nested("WinCreateWindow",
                       {spy::V(hwndParent), spy::Text(pszClass), spy::Text(pszName),
                        spy::V(flStyle), spy::V(x), spy::V(y), spy::V(cx), spy::V(cy),
                        spy::V(hwndOwner), spy::V(hwndInsertBehind), spy::V(id), spy::V(pCtlData),
                        spy::V(pPresParams)},
                       create);
}

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags,
                        PCSZ pszClientClass, PCSZ pszTitle, ULONG flStyleClient, HMODULE hmod,
                        ULONG idResources, PHWND phwndClient)
{
    // Read before the record is made, so that it shows the flags themselves and not their address.
    // A null pointer counts as no flags.
    ULONG createFlags = pflCreateFlags ? *pflCreateFlags : 0;
    auto create = [&] {
        if (spy::ShouldFail("WinCreateStdWindow")) {
            // CreateStdWindow is not reached on this path, so the client handle is cleared here;
            // otherwise the caller could go on with an uninitialised one.
            if (phwndClient)
                *phwndClient = 0;
            return HWND(0);
        }
        return win::CreateStdWindow(hwndParent, flStyle, createFlags, pszClientClass, pszTitle,
                                    flStyleClient, phwndClient);
    };
    return spy::Nested("WinCreateStdWindow",
                       {spy::V(hwndParent), spy::V(flStyle), spy::V(createFlags),
                        spy::Text(pszClientClass), spy::Text(pszTitle), spy::V(flStyleClient),
                        spy::V(hmod), spy::V(idResources), spy::V(phwndClient)},
                       create);
}

BOOL WinDestroyWindow(HWND hwnd)
{
    // Destruction runs inside Nested, so that calls made by window procedures on the way fall
    // within this one.
    return spy::Nested("WinDestroyWindow", {spy::V(hwnd)}, [&] {
        if (spy::ShouldFail("WinDestroyWindow"))
            return BOOL(FALSE);
        return BOOL(win::DestroyWindow(hwnd));
    });
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
    win::Window *window = spy::ShouldFail("WinSubclassWindow") ? nullptr : win::Get(hwnd);
    PFNWP previous = 0;
    // The previous procedure is returned so that the new one can pass messages on to it. An
    // unknown window, a null procedure or the desktop gives 0 and changes nothing.
    if (window && pfnwp && hwnd != HWND_DESKTOP) {
        previous = window->proc;
        window->proc = pfnwp;
    }
    return spy::Ret("WinSubclassWindow", previous, {spy::V(hwnd), spy::V(pfnwp)});
}

BOOL WinIsWindow(HAB hab, HWND hwnd)
{
    // The desktop counts as a window too, since Get finds an entry for HWND_DESKTOP.
    return spy::Ret("WinIsWindow", BOOL(win::Get(hwnd) != nullptr), {spy::V(hab), spy::V(hwnd)});
}

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
    if (spy::ShouldFail("WinQueryWindow"))
        return spy::Ret("WinQueryWindow", HWND(0), {spy::V(hwnd), spy::V(cmd)});
    return spy::Ret("WinQueryWindow", win::Related(hwnd, cmd), {spy::V(hwnd), spy::V(cmd)});
}

HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
    HWND child = 0;
    // Window identifiers have 16 bits. Without the range check the cast would drop the upper half,
    // and 0x10001 would find the child with identifier 1.
    if (!spy::ShouldFail("WinWindowFromID") && id <= 0xFFFF)
        child = win::ChildFromId(hwndParent, static_cast<USHORT>(id));
    return spy::Ret("WinWindowFromID", child, {spy::V(hwndParent), spy::V(id)});
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch)
{
    const win::Window *window = spy::ShouldFail("WinQueryClassName") ? nullptr : win::Get(hwnd);
    // Also on failure the caller's buffer holds a terminated (empty) text.
    LONG copied = win::CopyBounded(window ? window->className : "", cchMax, pch);
    return spy::Ret("WinQueryClassName", copied, {spy::V(hwnd), spy::V(cchMax), spy::V(pch)});
}

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    auto position = [&] {
        win::Window *window = win::Get(hwnd);
        if (spy::ShouldFail("WinSetWindowPos") || !window || hwnd == HWND_DESKTOP)
            return BOOL(FALSE);
        // The order among the siblings comes first because it is the one step that can be refused:
        // on failure the window has not yet been moved, sized, shown or hidden.
        if ((fl & SWP_ZORDER) && !win::SetZOrder(hwnd, hwndInsertBehind))
            return BOOL(FALSE);
        if (fl & SWP_MOVE) {
            window->x = x;
            window->y = y;
        }
        if (fl & SWP_SIZE) {
            window->cx = cx;
            window->cy = cy;
        }
        if (fl & SWP_SHOW)
            window->style |= WS_VISIBLE;
        // Tested after SWP_SHOW, so a call with both flags leaves the window hidden.
        if (fl & SWP_HIDE)
            window->style &= ~WS_VISIBLE;
        // One notice covers all these changes, sent once the new values are in place. A call that
        // changes only the order or the activation sends none from here.
        if (fl & (SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_HIDE))
            win::NoticePlaced(hwnd);
        // Must follow the change of WS_VISIBLE, because Activate refuses a hidden top-level
        // window: with SWP_SHOW and SWP_ACTIVATE together the window has to be visible by now.
        // Activate may also raise it above the place hwndInsertBehind gave it. Its result does not
        // affect the answer.
        if (fl & SWP_ACTIVATE)
            win::Activate(hwnd);
        return BOOL(TRUE);
    };
    // position() runs while the arguments are evaluated, so the change is complete before its
    // result is recorded.
    return spy::Ret("WinSetWindowPos", position(),
                    {spy::V(hwnd), spy::V(hwndInsertBehind), spy::V(x), spy::V(y), spy::V(cx),
                     spy::V(cy), spy::V(fl)});
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    auto query = [&] {
        const win::Window *window = win::Get(hwnd);
        if (spy::ShouldFail("WinQueryWindowPos") || !window || !pswp)
            return BOOL(FALSE);
        // The desktop is not asked for a sibling. Where nothing lies above, HWND_TOP is reported,
        // a value that WinSetWindowPos takes back as hwndInsertBehind. The structure lists cy
        // before cx and y before x, and the initialiser follows that.
        HWND above = hwnd == HWND_DESKTOP ? 0 : win::Related(hwnd, QW_PREV);
        *pswp = SWP{(window->style & WS_VISIBLE) ? 0u : ULONG(SWP_HIDE),
                    window->cy,
                    window->cx,
                    window->y,
                    window->x,
                    above ? above : HWND_TOP,
                    hwnd,
                    0,
                    0};
        return BOOL(TRUE);
    };
    return spy::Ret("WinQueryWindowPos", query(), {spy::V(hwnd), spy::V(pswp)});
}
