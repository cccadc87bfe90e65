// Views and settings pages of an object.
#include "shell/shell_methods.h"
#include "spy/spy.h"

namespace shell {

BOOL wpobject_wpAddSettingsPages(WPObject *somSelf, HWND hwndNotebook)
{
    return spy::Ret("wpAddSettingsPages", BOOL{StateOf(somSelf) != nullptr},
                    {spy::V(somSelf), spy::V(hwndNotebook)});
}

ULONG wpobject_wpInsertSettingsPage(WPObject *somSelf, HWND hwndNotebook, PPAGEINFO ppageinfo)
{
    return spy::Ret("wpInsertSettingsPage", ULONG{0},
                    {spy::V(somSelf), spy::V(hwndNotebook), spy::V(ppageinfo)});
}

HWND wpobject_wpOpen(WPObject *somSelf, HWND hwndCnr, ULONG ulView, ULONG param)
{
    return spy::Ret("wpOpen", HWND{0}, {spy::V(somSelf), spy::V(hwndCnr), spy::V(ulView), spy::V(param)});
}

} // namespace shell
