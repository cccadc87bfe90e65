// object_helper DATABASE ID [FLAGS]: a second desktop process for the tests. Restores the stored
// object ID of the test class from DATABASE and prints what it holds on one line:
// class|title|folder|flags|program|parameters|startup directory. With FLAGS it then sets the
// object's flags and saves it. Exits 0 when all of it succeeded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/shell_host.h"
#include "test_program_class.h"

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: object_helper DATABASE ID [FLAGS]\n");
        return 2;
    }
    std::string error;
    if (!shell::SetObjectStore(argv[1], &error) || !somEnvironmentNew() ||
        !wpt::TestProgramClass()) {
        std::fprintf(stderr, "object_helper: %s\n", error.c_str());
        return 1;
    }
    shell::ObjectId id = std::strtoll(argv[2], nullptr, 10);
    WPObject *obj = shell::RestoreObject(id, &error);
    if (!obj) {
        std::fprintf(stderr, "object_helper: %s\n", error.c_str());
        return 1;
    }
    char szProgram[CCHMAXPATH], szParameters[CCHMAXPATH], szStartupDir[CCHMAXPATH];
    auto query = SOM_Resolve(obj, WPProgram, wpQueryProgram);
    bool ok = query(obj, CCHMAXPATH, szProgram, szParameters, szStartupDir);
    std::string className = SOMClass_somGetName(SOMObject_somGetClass(obj));
    std::string folder;
    for (const shell::ObjectRecord &record : shell::ListObjects())
        if (record.id == id)
            folder = record.folder;
    std::printf("%s|%s|%s|%u|%s|%s|%s\n", className.c_str(), WPObject_wpQueryTitle(obj),
                folder.c_str(), wpt::TestFlags(obj), szProgram, szParameters, szStartupDir);
    if (ok && argc == 4) {
        wpt::SetTestFlags(obj, std::strtoul(argv[3], nullptr, 0));
        ok = shell::SaveObject(obj, &error);
        if (!ok)
            std::fprintf(stderr, "object_helper: %s\n", error.c_str());
    }
    shell::ReleaseObject(obj);
    return ok ? 0 : 1;
}
