#include "wptessik_access.h"

#include <cstdio>

#include "modules/dos.h"

namespace desktop
{

const char *const kCloseOnSettingsText = "opening settings notebook";
const char *const kCloseOnRunText = "executing program";

namespace
{

// The class data record when `obj` is a WPTessik object (or one of a derived class), else null.
const WPTessikClassDataStructure *WPTessikClassDataOf(WPObject *obj)
{
    PCSZ file =
        SOMClassMgr_somLocateClassFile(SOMClassMgrObject, somIdFromString("WPTessik"), 0, 0);
    HMODULE hmod = 0;
    PFN record = nullptr;
    // Not loaded: no WPTessik object lives in this process.
    if (!obj || !file || DosQueryModuleHandle(file, &hmod) != NO_ERROR || !hmod ||
        DosQueryProcAddr(hmod, 0, "WPTessikClassData", &record) != NO_ERROR)
        return nullptr;
    const auto *classData = reinterpret_cast<const WPTessikClassDataStructure *>(record);
    if (!classData->classObject ||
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
