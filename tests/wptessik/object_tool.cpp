// A second process for the tests: the desktop's stored WPTessik objects, loaded the way the shell
// loads them.
//   object_tool DATABASE MODULE create TITLE FLAGS   store a new object with these flags
//   object_tool DATABASE MODULE read TITLE            print the restored object's flags
//   object_tool DATABASE MODULE read-untitled TITLE   the same, with the class title not loaded
#include <cstdio>
#include <cstdlib>
#include <string>

#include "modules/dos.h"
#include "shell/shell_host.h"
#include "spy/spy.h"
#include "win/win.h"
#include "wptessik.h"

namespace {

int Fail(const std::string &message)
{
    std::fprintf(stderr, "object_tool: %s\n", message.c_str());
    return 1;
}

// The class's data record, as the module exports it.
WPTessikClassDataStructure *ClassData(const std::string &module)
{
    HMODULE hmod = 0;
    PFN pfn = nullptr;
    if (DosQueryModuleHandle(module.c_str(), &hmod) != NO_ERROR ||
        DosQueryProcAddr(hmod, 0, "WPTessikClassData", &pfn) != NO_ERROR)
        return nullptr;
    return reinterpret_cast<WPTessikClassDataStructure *>(pfn);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5)
        return Fail("usage: DATABASE MODULE create|read|read-untitled TITLE [FLAGS]");
    std::string database = argv[1], module = argv[2], command = argv[3], title = argv[4];
    WinInitialize(0);
    std::string error;
    if (!shell::SetObjectStore(database.c_str(), &error))
        return Fail(error);
    somEnvironmentNew();
    SOMClassMgr_somRegisterClassFile(SOMClassMgrObject, somIdFromString("WPTessik"),
                                     module.c_str());
    if (command == "read-untitled")
        spy::FailNext("WinLoadString", 1);
    SOMClass *cls = SOMClassMgr_somFindClass(SOMClassMgrObject, somIdFromString("WPTessik"), 1, 8);
    WPTessikClassDataStructure *data = ClassData(module);
    if (!cls || !data || !shell::InitClass(cls))
        return Fail("no class WPTessik in " + module);

    WPObject *obj = nullptr;
    if (command == "create" && argc == 6) {
        obj = shell::CreateObject(cls, title.c_str(), "", "Desktop", &error);
        if (!obj)
            return Fail(error);
        auto set =
            reinterpret_cast<somTD_WPTessik_SetFolderClose>(somResolve(obj, data->SetFolderClose));
        set(obj, static_cast<ULONG>(std::strtoul(argv[5], nullptr, 0)));
        if (!shell::SaveObject(obj, &error))
            return Fail(error);
    } else if (command == "read" || command == "read-untitled") {
        auto record = shell::FindObject(title);
        obj = record ? shell::RestoreObject(record->id, &error) : nullptr;
        if (!obj)
            return Fail("no object " + title + " " + error);
        auto query = reinterpret_cast<somTD_WPTessik_QueryFolderClose>(
            somResolve(obj, data->QueryFolderClose));
        std::printf("0x%x\n", query(obj));
    } else {
        return Fail("unknown command " + command);
    }
    shell::ReleaseObject(obj);
    return 0;
}
