// Loading a class from its class library: the module registered for the class is loaded and its
// creation function, "<class name>NewClass", is called, as the shell loads class libraries.
#include <string>

#include "modules/modules_host.h"
#include "som/class_info.h"
#include "som/som_host.h"

namespace som {

SOMClass *LoadClassFromFile(const std::string &name, LONG majorVersion, LONG minorVersion)
{
    const char *file = ClassFile(name);
    if (!file)
        return nullptr;
    HMODULE hmod = 0;
    std::string failName;
    if (modules::Load(file, hmod, failName) != 0)
        return nullptr;
    PFN pfn = nullptr;
    if (modules::QueryProcAddr(hmod, (name + "NewClass").c_str(), pfn) != 0) {
        modules::Free(hmod);
        return nullptr;
    }
    reinterpret_cast<somNewClassProc>(pfn)(majorVersion, minorVersion);
    return FindRegisteredClass(name);
}

} // namespace som
