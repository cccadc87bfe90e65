/*
 * Keeps one table of window classes in memory, seeded with the built-in ones, which lookups and
 * registrations search by exact name. Registration adds or overwrites application entries in that
 * same table, while the test for system procedures compares function pointers and never consults
 * it.
 */
#include "win/window_classes.h"

#include <algorithm>
#include <vector>

#include "win/system_procedures.h"
#include "win/win.h"

namespace win {
namespace {

// Every window of a system class has room for the application's pointer at QWL_USER.
constexpr ULONG kSystemWindowData = sizeof(PVOID);

std::vector<WindowClass> &Classes()
{
    // Built on the first call, so a lookup made during static initialization still finds the
    // system classes.
    static std::vector<WindowClass> classes = {
        {std::string(kDesktopClass), DesktopProc, 0},
        {WC_FRAME, FrameProc, kSystemWindowData},
        {WC_COMBOBOX, ComboBoxProc, kSystemWindowData},
        {WC_BUTTON, ButtonProc, kSystemWindowData},
        {WC_MENU, MenuProc, kSystemWindowData},
        {WC_STATIC, StaticProc, kSystemWindowData},
        {WC_ENTRYFIELD, EntryFieldProc, kSystemWindowData},
        {WC_CONTAINER, ContainerProc, kSystemWindowData},
        {WC_NOTEBOOK, NotebookProc, kSystemWindowData},
    };
    return classes;
}

} // namespace

const WindowClass *FindClass(std::string_view name)
{
    auto &classes = Classes();
    auto it = std::find_if(classes.begin(), classes.end(),
                           [&](const WindowClass &c) { return c.name == name; });
    // Points into the vector: a later RegisterClass may overwrite the entry or move it as the
    // vector grows, so don't keep it.
    return it == classes.end() ? nullptr : &*it;
}

bool RegisterClass(std::string_view name, PFNWP proc, ULONG cbWindowData)
{
    // Refusing every leading '#' shields the system entries from replacement: "#3" fails, "My#3"
    // passes.
    if (name.empty() || name.front() == '#' || !proc)
        return false;
    WindowClass registration{std::string(name), proc, cbWindowData};
    auto &classes = Classes();
    auto it = std::find_if(classes.begin(), classes.end(),
                           [&](const WindowClass &c) { return c.name == name; });
    if (it != classes.end())
        *it = std::move(registration);
    else
        classes.push_back(std::move(registration));
    return true;
}

bool IsSystemProcedure(PFNWP proc)
{
    // MessageBoxProc has no entry in the table, so it must be listed here.
    for (PFNWP system : {DesktopProc, FrameProc, ComboBoxProc, ButtonProc, MenuProc, StaticProc,
                         EntryFieldProc, ContainerProc, NotebookProc, MessageBoxProc})
        if (proc == system)
            return true;
    return false;
}

} // namespace win
