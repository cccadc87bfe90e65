// Views and settings pages of an object: the methods a class library calls or overrides.
#include "shell/views.h"

#include "shell/running_view.h"
#include "shell/settings_pages.h"
#include "shell/settings_view.h"
#include "shell/shell_methods.h"
#include "shell/shell_pages.h"
#include "spy/spy.h"
#include "win/win.h"

namespace shell {

void CloseViewsOf(WPObject *obj)
{
    CloseSettingsView(obj);
    CloseRunningViews(obj);
}

BOOL wpobject_wpAddSettingsPages(WPObject *somSelf, HWND hwndNotebook)
{
    BOOL ok = !spy::ShouldFail("wpAddSettingsPages") && StateOf(somSelf) &&
              IsNotebook(hwndNotebook) && InsertTitlePage(somSelf, hwndNotebook) != 0;
    return spy::Ret("wpAddSettingsPages", ok, {spy::V(somSelf), spy::V(hwndNotebook)});
}

ULONG wpobject_wpInsertSettingsPage(WPObject *somSelf, HWND hwndNotebook, PPAGEINFO ppageinfo)
{
    ULONG pageId = 0;
    // A page needs a window of its own or a dialog procedure to make one with.
    if (!spy::ShouldFail("wpInsertSettingsPage") && StateOf(somSelf) && ppageinfo &&
        ppageinfo->cb == sizeof(PAGEINFO) && (ppageinfo->hwndPage || ppageinfo->pfnwp)) {
        const PAGEINFO &info = *ppageinfo;
        USHORT style = info.usPageStyleFlags & (BKA_MAJOR | BKA_MINOR | BKA_STATUSTEXTON);
        const char *tab = (style & (BKA_MAJOR | BKA_MINOR)) ? info.pszName : nullptr;
        pageId = InsertPage(hwndNotebook,
                            {.style = style,
                             .order = info.usPageInsertFlags,
                             .relative = info.ulPageInsertId,
                             .tabText = tab,
                             .window = info.hwndPage},
                            {.proc = info.pfnwp,
                             .createParams = info.pCreateParams,
                             .resid = info.resid,
                             .dlgid = info.dlgid});
    }
    return spy::Ret("wpInsertSettingsPage", pageId,
                    {spy::V(somSelf), spy::V(hwndNotebook), spy::V(ppageinfo)});
}

// WPObject opens its settings notebook; every other view is left to the classes that have it.
HWND wpobject_wpOpen(WPObject *somSelf, HWND hwndCnr, ULONG ulView, ULONG param)
{
    return spy::Nested(
        "wpOpen", {spy::V(somSelf), spy::V(hwndCnr), spy::V(ulView), spy::V(param)}, [&] {
            if (spy::ShouldFail("wpOpen") || !StateOf(somSelf) || ulView != OPEN_SETTINGS)
                return HWND(0);
            return OpenSettingsView(somSelf);
        });
}

// What a double-click opens: an object that has no view of its own shows its settings.
ULONG wpobject_wpQueryDefaultView(WPObject *somSelf)
{
    return spy::Ret("wpQueryDefaultView", ULONG{OPEN_SETTINGS}, {spy::V(somSelf)});
}

} // namespace shell
