// The class methods of the shell's metaclasses: class life and the title shown for a class.
#include "shell/shell_methods.h"
#include "spy/spy.h"

namespace shell {

void wpobjectM_wpclsInitData(M_WPObject *somSelf)
{
    spy::Note("wpclsInitData", {spy::V(somSelf)});
}

void wpobjectM_wpclsUnInitData(M_WPObject *somSelf)
{
    spy::Note("wpclsUnInitData", {spy::V(somSelf)});
}

PSZ wpobjectM_wpclsQueryTitle(M_WPObject *somSelf)
{
    static char title[] = "Object";
    return spy::Ret("wpclsQueryTitle", title, {spy::V(somSelf)});
}

PSZ wpprogramM_wpclsQueryTitle(M_WPProgram *somSelf)
{
    static char title[] = "Program";
    return spy::Ret("wpclsQueryTitle", title, {spy::V(somSelf)});
}

} // namespace shell
