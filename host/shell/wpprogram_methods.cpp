// WPProgram: an object that starts a program, given by its program name, parameters and
// working directory.
#include <cstring>

#include "shell/running_view.h"
#include "shell/setup_string.h"
#include "shell/shell_methods.h"
#include "shell/shell_pages.h"
#include "shell/som_access.h"
#include "spy/spy.h"

namespace shell {
namespace {

// The class-name string under which a program object keeps its details.
char kProgramClass[] = "WPProgram";
// These numbers link wpSaveState to wpRestoreState. They must differ from each other, as all three
// values are stored under the same class name.
enum : ULONG { kKeyProgram = 1, kKeyParameters = 2, kKeyStartupDir = 3 };

// The offset comes from WPProgram's own class data, so this slot lies apart from the ObjectState
// pointer in the same object.
ProgramDetails **DetailsSlot(WPProgram *obj)
{
    return InstanceData<ProgramDetails *>(obj, WPProgramCClassData.instanceDataToken);
}

// Takes the method from the parent's table, not from the object's own, where the same token would
// lead back to the override here and recurse.
template <typename F> F Parent(somMToken token)
{
    return MethodOf<F>(WPProgramCClassData.parentMtab, token);
}

// Asks twice: first with a null buffer for the size, then for the text. If nothing is stored under
// the key, the value keeps what it had.
void RestoreString(WPProgram *obj, ULONG key, std::string &value)
{
    ULONG size = 0;
    if (!wpobject_wpRestoreString(obj, kProgramClass, key, nullptr, &size))
        return;
    std::string text(size, '\0');
    // The size counts the terminator, so "abc" makes a text of 4 characters ending in a zero.
    // Assigning through c_str() stops at that zero and leaves the value with 3.
    if (wpobject_wpRestoreString(obj, kProgramClass, key, text.data(), &size))
        value = text.c_str();
}

// A null target means the caller does not want this value and counts as success. Otherwise the
// text must fit with its terminator: "abc" fails with a cbBuffer of 3 and fits with 4.
bool CopyBounded(PSZ target, ULONG cbBuffer, const std::string &value)
{
    if (!target)
        return true;
    if (value.size() + 1 > cbBuffer)
        return false;
    std::memcpy(target, value.c_str(), value.size() + 1);
    return true;
}

} // namespace

ProgramDetails *ProgramOf(WPProgram *obj)
{
    return obj ? *DetailsSlot(obj) : nullptr;
}

void wpprogram_wpInitData(WPProgram *somSelf)
{
    *DetailsSlot(somSelf) = new ProgramDetails;
    // The parent sets up the inherited data. Without it there would be no ObjectState, and the
    // saving and restoring below would fail.
    Parent<somTD_WPObject_wpInitData>(WPObjectClassData.wpInitData)(somSelf);
}

void wpprogram_wpUnInitData(WPProgram *somSelf)
{
    delete ProgramOf(somSelf);
    *DetailsSlot(somSelf) = nullptr;
    // The parent comes last, undoing wpInitData in reverse order; the inherited state is still
    // there while the details are deleted.
    Parent<somTD_WPObject_wpUnInitData>(WPObjectClassData.wpUnInitData)(somSelf);
}

BOOL wpprogram_wpSaveState(WPProgram *somSelf)
{
    // The strings go into the object's map before the parent's wpSaveState runs. The result
    // returned is the parent's alone.
    if (ProgramDetails *details = ProgramOf(somSelf)) {
        wpobject_wpSaveString(somSelf, kProgramClass, kKeyProgram, details->program.data());
        wpobject_wpSaveString(somSelf, kProgramClass, kKeyParameters, details->parameters.data());
        wpobject_wpSaveString(somSelf, kProgramClass, kKeyStartupDir, details->startupDir.data());
    }
    return Parent<somTD_WPObject_wpSaveState>(WPObjectClassData.wpSaveState)(somSelf);
}

BOOL wpprogram_wpRestoreState(WPProgram *somSelf, ULONG ulReserved)
{
    // The strings come back one by one, and a field with no stored value keeps its present
    // content.
    if (ProgramDetails *details = ProgramOf(somSelf)) {
        RestoreString(somSelf, kKeyProgram, details->program);
        RestoreString(somSelf, kKeyParameters, details->parameters);
        RestoreString(somSelf, kKeyStartupDir, details->startupDir);
    }
    return Parent<somTD_WPObject_wpRestoreState>(WPObjectClassData.wpRestoreState)(somSelf,
                                                                                   ulReserved);
}

BOOL wpprogram_wpSetup(WPProgram *somSelf, PSZ pszSetupString)
{
    auto values = ParseSetupString(pszSetupString);
    ProgramDetails *details = ProgramOf(somSelf);
    // When the string cannot be parsed the parent is not called either, so neither the details nor
    // the title change.
    if (!values || !details)
        return FALSE;
    const std::pair<const char *, std::string *> keys[] = {{"EXENAME", &details->program},
                                                           {"PARAMETERS", &details->parameters},
                                                           {"STARTUPDIR", &details->startupDir}};
    // Only the keys present are applied: a string that gives EXENAME alone leaves the parameters
    // and the working directory as they were.
    for (auto [key, field] : keys)
        if (auto it = values->find(key); it != values->end())
            *field = it->second;
    // The parent gets the whole string again and picks out its own keys, such as TITLE.
    return Parent<somTD_WPObject_wpSetup>(WPObjectClassData.wpSetup)(somSelf, pszSetupString);
}

BOOL wpprogram_wpAddSettingsPages(WPProgram *somSelf, HWND hwndNotebook)
{
    // The parent's pages go in first, and if that fails the program page is not added.
    if (!Parent<somTD_WPObject_wpAddSettingsPages>(WPObjectClassData.wpAddSettingsPages)(
            somSelf, hwndNotebook))
        return FALSE;
    return InsertProgramPage(somSelf, hwndNotebook) != 0;
}

// The running view is WPProgram's own, and what opening a program object does by default.
HWND wpprogram_wpOpen(WPProgram *somSelf, HWND hwndCnr, ULONG ulView, ULONG param)
{
    // Any other view belongs to the parent, which gets the arguments unchanged.
    if (ulView != OPEN_RUNNING && ulView != OPEN_DEFAULT)
        return Parent<somTD_WPObject_wpOpen>(WPObjectClassData.wpOpen)(somSelf, hwndCnr, ulView,
                                                                       param);
    return spy::Nested("wpOpen", {spy::V(somSelf), spy::V(hwndCnr), spy::V(ulView), spy::V(param)},
                       [&] {
                           // A forced failure returns before OpenRunningView, so no program is
                           // started.
                           if (spy::ShouldFail("wpOpen"))
                               return HWND(0);
                           return OpenRunningView(somSelf);
                       });
}

// A double-click on a program object starts its program.
ULONG wpprogram_wpQueryDefaultView(WPProgram *somSelf)
{
    return spy::Ret("wpQueryDefaultView", ULONG{OPEN_RUNNING}, {spy::V(somSelf)});
}

BOOL wpprogram_wpSetProgram(WPProgram *somSelf, PSZ pszProgram, PSZ pszParameters,
                            PSZ pszStartupDir)
{
    ProgramDetails *details = ProgramOf(somSelf);
    // All three fields are replaced. A null argument empties its field, unlike wpSetup, where a
    // missing key leaves the field alone; a null may not be assigned to a std::string.
    if (details) {
        details->program = pszProgram ? pszProgram : "";
        details->parameters = pszParameters ? pszParameters : "";
        details->startupDir = pszStartupDir ? pszStartupDir : "";
    }
    return spy::Ret("wpSetProgram", BOOL{details != nullptr},
                    {spy::V(somSelf), spy::Text(pszProgram), spy::Text(pszParameters),
                     spy::Text(pszStartupDir)});
}

BOOL wpprogram_wpQueryProgram(WPProgram *somSelf, ULONG cbBuffer, PSZ pszProgram, PSZ pszParameters,
                              PSZ pszStartupDir)
{
    ProgramDetails *details = ProgramOf(somSelf);
    // cbBuffer is the size of each buffer, not of all three together. The chain stops at the first
    // value that does not fit, so earlier buffers may be filled although the result is FALSE. With
    // cbBuffer 8, a 5-character program name is copied, 10-character parameters fail, and the
    // directory is not tried.
    BOOL ok = details && CopyBounded(pszProgram, cbBuffer, details->program) &&
              CopyBounded(pszParameters, cbBuffer, details->parameters) &&
              CopyBounded(pszStartupDir, cbBuffer, details->startupDir);
    return spy::Ret("wpQueryProgram", ok, {spy::V(somSelf), spy::V(cbBuffer)});
}

} // namespace shell
