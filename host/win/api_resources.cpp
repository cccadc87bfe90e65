// Public calls that make something of a module's resources: strings and dialogs.
#include "modules/resources.h"
#include "spy/spy.h"
#include "win/anchor_blocks.h"
#include "win/bounded_copy.h"
#include "win/dialogs.h"
#include "win/win.h"

LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer)
{
    // Stays null on a forced failure, for an anchor block that is not live and when no string is
    // found; the caller then gets a length of 0.
    const std::string *text = nullptr;
    if (!spy::ShouldFail("WinLoadString") && win::IsAnchorBlock(hab))
        text = modules::FindString(hmod, id);
    // Also when nothing is loaded the caller's buffer holds a terminated (empty) text.
    LONG copied = win::CopyBounded(text ? *text : std::string(), cchMax, pchBuffer);
    return spy::Ret("WinLoadString", copied,
                    {spy::V(hab), spy::V(hmod), spy::V(id), spy::V(cchMax), spy::V(pchBuffer)});
}

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams)
{
    // The work is handed over as a function, unlike with spy::Ret, so that it runs inside Nested,
    // together with whatever calls the creation leads to.
    return spy::Nested("WinLoadDlg",
                       {spy::V(hwndParent), spy::V(hwndOwner), spy::V(pfnDlgProc), spy::V(hmod),
                        spy::V(idDlg), spy::V(pCreateParams)},
                       [&] {
                           const modules::DialogTemplate *dialog =
                               spy::ShouldFail("WinLoadDlg") ? nullptr
                                                             : modules::FindDialog(hmod, idDlg);
                           // Must come before the template is dereferenced below. The cast gives
                           // this return the type HWND, since a lambda's returns have to agree on
                           // one type.
                           if (!dialog)
                               return HWND(0);
                           return win::CreateDialog(hwndParent, hwndOwner, pfnDlgProc, *dialog,
                                                    pCreateParams);
                       });
}
