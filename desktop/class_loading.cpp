/*
 * Registers class files with the class manager, and creates and checks classes through it.
 * LoadClass asks the manager first and loads the module itself only after a failure, to learn the
 * reason. CheckClassLibrary loads the module, points the registration at it, runs LoadClass and
 * puts the earlier file back when that fails. Both work on the registrations held by
 * SOMClassMgrObject.
 */
#include "class_loading.h"

#include "base/printable_text.h"
#include "built_in_library.h"
#include "modules/dos.h"
#include "modules/modules_host.h"
#include "shell/shell_host.h"

namespace desktop
{
namespace
{

somId IdOf(const std::string &name)
{
    return somIdFromString(name.c_str());
}

PCSZ RegisteredFile(const std::string &name)
{
    return SOMClassMgr_somLocateClassFile(SOMClassMgrObject, IdOf(name), 0, 0);
}

// Loads the module on its own to say why a class library is of no use; false with `why` set
// when it cannot be loaded. The caller gives the handle back.
bool ModuleLoads(const std::string &module, HMODULE &hmod, std::string &why)
{
    char failName[CCHMAXPATH] = "";
    if (DosLoadModule(failName, sizeof failName, module.c_str(), &hmod) == NO_ERROR)
        return true;
    why = modules::LastLoadError();
    // The failing module can be one that the requested module depends on; it is named only when it
    // differs from the one asked for.
    if (*failName && module != failName)
        why = "it needs " + text::Printable(failName) + ": " + why;
    return false;
}

SOMClass *FindClass(const std::string &name)
{
    return SOMClassMgr_somFindClass(SOMClassMgrObject, IdOf(name), 0, 0);
}

} // namespace

void RegisterClassFiles(const std::vector<ClassEntry> &classes)
{
    for (const ClassEntry &entry : classes)
        SOMClassMgr_somRegisterClassFile(SOMClassMgrObject, IdOf(entry.name),
                                         ClassLibraryFile(entry).c_str());
}

SOMClass *LoadClass(const std::string &name, std::string &error)
{
    SOMClass *cls = FindClass(name);
    if (!cls) {
        PCSZ file = RegisteredFile(name);
        HMODULE hmod = 0;
        std::string why;
        if (!file)
            error = "no class " + text::Printable(name) + " is registered on this desktop";
        else if (ModuleLoads(file, hmod, why))
            error = "the class library " + text::Printable(file) + " creates no class " +
                    text::Printable(name);
        else
            error = "class " + text::Printable(name) + " cannot be loaded from " +
                    text::Printable(file) + ": " + text::Printable(why);
        // The module was loaded only to find the reason; hmod is still 0 when no file was
        // registered.
        if (hmod)
            DosFreeModule(hmod);
        return nullptr;
    }
    if (!shell::InitClass(cls)) {
        error = text::Printable(name) + " is not a class of desktop objects";
        return nullptr;
    }
    return cls;
}

bool CheckClassLibrary(const std::string &name, const std::string &stored, std::string &error)
{
    const std::string module = ClassLibraryFile({name, stored});
    // A class that is found without a registered file belongs to the shell. The file is asked for
    // first, so a registered class is not looked up here.
    if (!RegisteredFile(name) && FindClass(name)) {
        error =
            text::Printable(name) + " is a class of the shell itself and needs no class library";
        return false;
    }
    HMODULE hmod = 0;
    std::string why;
    if (!ModuleLoads(module, hmod, why)) {
        error = "cannot load the class library " + module + ": " + why;
        return false;
    }
    PCSZ registered = RegisteredFile(name);
    // Copied before the registration below changes, so that it can be put back.
    std::string previous = registered ? registered : "";
    PFN newClass = nullptr;
    // For WPTessik this looks up WPTessikNewClass. A module without the export is refused before
    // the registration is touched.
    bool exported = DosQueryProcAddr(hmod, 0, (name + "NewClass").c_str(), &newClass) == NO_ERROR;
    bool created = false;
    if (exported) {
        SOMClassMgr_somRegisterClassFile(SOMClassMgrObject, IdOf(name), module.c_str());
        created = LoadClass(name, error) != nullptr;
    } else {
        error = text::Printable(module) + " holds no class " + text::Printable(name) +
                " (it exports no " + text::Printable(name + "NewClass") + ")";
    }
    // Held until here, so the module stays loaded while LoadClass creates the class.
    DosFreeModule(hmod);
    if (!created && !previous.empty())
        SOMClassMgr_somRegisterClassFile(SOMClassMgrObject, IdOf(name), previous.c_str());
    return created;
}

} // namespace desktop
