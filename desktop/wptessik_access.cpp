#include "wptessik_access.h"

#include <cstdio>
#include <string>

#include "modules/dos.h"

namespace desktop {

const char *const kCloseOnSettingsText = "opening settings notebook";
const char *const kCloseOnRunText = "executing program";

namespace {

// The class data record exported by the class library `file`. The module is found by its file
// once (which resolves the path, a few system calls), then kept while the class stays registered
// to the same file and the module stays loaded: a module handle is not given again while the
// module it named is loaded, so an object of a list is looked at for the price of finding the
// handle in the module table.
const WPTessikClassDataStructure *ClassDataIn(PCSZ file)
{
    struct Found {
        std::string file;
        HMODULE hmod = 0;
        PFN record = nullptr;
    };
    static Found found;
    char loaded[CCHMAXPATH];
    if (found.hmod && found.file == file &&
        DosQueryModuleName(found.hmod, sizeof loaded, loaded) == NO_ERROR)
        return reinterpret_cast<const WPTessikClassDataStructure *>(found.record);
    PFN record = nullptr;
    HMODULE hmod = 0;
    found = {};
    if (DosQueryModuleHandle(file, &hmod) != NO_ERROR || !hmod ||
        DosQueryProcAddr(hmod, 0, "WPTessikClassData", &record) != NO_ERROR)
        return nullptr;
    found = {file, hmod, record};
    return reinterpret_cast<const WPTessikClassDataStructure *>(record);
}

// The class data record when `obj` is a WPTessik object (or one of a derived class), else null.
const WPTessikClassDataStructure *WPTessikClassDataOf(WPObject *obj)
{
    PCSZ file =
        SOMClassMgr_somLocateClassFile(SOMClassMgrObject, somIdFromString("WPTessik"), 0, 0);
    // Not loaded: no WPTessik object lives in this process.
    const WPTessikClassDataStructure *classData = obj && file ? ClassDataIn(file) : nullptr;
    if (!classData || !classData->classObject ||
        !SOM_Resolve(obj, SOMObject, somIsA)(obj, classData->classObject))
        return nullptr;
    return classData;
}

} // namespace

std::optional<ULONG> QueryFolderClose(WPObject *obj)
{
    const WPTessikClassDataStructure *classData = WPTessikClassDataOf(obj);
    if (!classData)
        return std::nullopt;
    auto query = reinterpret_cast<somTD_WPTessik_QueryFolderClose>(somResolve(
        somTestCls(obj, classData->classObject, __FILE__, __LINE__), classData->QueryFolderClose));
    return query(obj);
}

bool SetFolderClose(WPObject *obj, ULONG flags)
{
    const WPTessikClassDataStructure *classData = WPTessikClassDataOf(obj);
    if (!classData)
        return false;
    auto set = reinterpret_cast<somTD_WPTessik_SetFolderClose>(somResolve(
        somTestCls(obj, classData->classObject, __FILE__, __LINE__), classData->SetFolderClose));
    set(obj, flags);
    return true;
}

std::string FolderCloseText(ULONG flags)
{
    std::string text;
    auto add = [&](const std::string &part) { text += (text.empty() ? "" : ", ") + part; };
    if (flags & FOLDERCLOSE_ON_SETTINGS)
        add(kCloseOnSettingsText);
    if (flags & FOLDERCLOSE_ON_RUN)
        add(kCloseOnRunText);
    if (ULONG other = flags & ~ULONG{FOLDERCLOSE_ON_SETTINGS | FOLDERCLOSE_ON_RUN}) {
        char bits[32];
        std::snprintf(bits, sizeof bits, "other bits 0x%X", other);
        add(bits);
    }
    return text.empty() ? "nothing" : text;
}

} // namespace desktop
