// The class manager: finds classes by name and version, loading the class library that holds a
// class when the class is not there yet, and knows which module file holds which class.
#include <string>

#include "som/class_info.h"
#include "som/methods.h"
#include "som/som_host.h"
#include "spy/spy.h"

namespace som {
namespace {

// 0 asks for any version; otherwise the major version must match and the minor one suffice.
bool VersionSatisfies(const ClassInfo *info, LONG majorVersion, LONG minorVersion)
{
    // A class of version 2.3 satisfies requests for 2.1 and 0.0, but not 2.4 or 3.0. The minor
    // version is checked even when the major is 0, so 0.4 is refused as well.
    if (majorVersion != 0 && majorVersion != info->majorVersion)
        return false;
    return minorVersion == 0 || minorVersion <= info->minorVersion;
}

SOMClass *FindClass(const std::string &name, LONG majorVersion, LONG minorVersion)
{
    SOMClass *cls = FindRegisteredClass(name);
    // The library is loaded only when no class of that name is registered.
    if (!cls)
        cls = LoadClassFromFile(name, majorVersion, minorVersion);
    // Checked for registered and newly loaded classes alike. A class that fails the check stays
    // registered, and a later request with another version can still get it.
    if (cls && !VersionSatisfies(InfoOf(cls), majorVersion, minorVersion))
        return nullptr;
    return cls;
}

} // namespace

SOMClass *ClassMgr_somFindClass(SOMClassMgr *somSelf, somId classId, LONG majorVersion,
                                LONG minorVersion)
{
    PCSZ name = somStringFromId(classId);
    return spy::Nested(
        "somFindClass",
        {spy::V(somSelf), spy::Text(name), spy::V(majorVersion), spy::V(minorVersion)},
        [&]() -> SOMClass * {
            // The null name has to be caught here, because FindClass takes a std::string, which
            // cannot be made from a null pointer.
            if (spy::ShouldFail("somFindClass") || !name)
                return nullptr;
            return FindClass(name, majorVersion, minorVersion);
        });
}

// Only looks the file up and loads nothing. The versions are reported to spy but play no part in
// the search, and the result is null when no file is registered for the name.
PCSZ ClassMgr_somLocateClassFile(SOMClassMgr *somSelf, somId classId, LONG majorVersion,
                                 LONG minorVersion)
{
    PCSZ name = somStringFromId(classId);
    PCSZ file = nullptr;
    if (name && !spy::ShouldFail("somLocateClassFile"))
        file = ClassFile(name);
    return spy::Ret("somLocateClassFile", file,
                    {spy::V(somSelf), spy::Text(name), spy::V(majorVersion), spy::V(minorVersion)});
}

BOOL ClassMgr_somRegisterClassFile(SOMClassMgr *somSelf, somId classId, PCSZ fileName)
{
    PCSZ name = somStringFromId(classId);
    // Empty names are refused like null ones, so the registry gains no entry without a usable
    // class or file name.
    BOOL ok = name && *name && fileName && *fileName;
    if (ok)
        RegisterClassFile(name, fileName);
    return spy::Ret("somRegisterClassFile", ok,
                    {spy::V(somSelf), spy::Text(name), spy::Text(fileName)});
}

} // namespace som

extern "C" SOMClassMgr *somEnvironmentNew(void)
{
    // The environment is built once, and later calls return the same manager. After a forced
    // failure the pointer is still null, so the next call tries again.
    if (!SOMClassMgrObject && !spy::ShouldFail("somEnvironmentNew"))
        SOMClassMgrObject = som::Bootstrap();
    return spy::Ret("somEnvironmentNew", SOMClassMgrObject, {});
}

extern "C" void somConstructClass(somClassInitProc classInitRoutine, SOMClass *parentClass,
                                  SOMClass *metaclass, SOMClass **classInProgress)
{
    spy::Nested(
        "somConstructClass",
        {spy::V(classInitRoutine), spy::V(parentClass), spy::V(metaclass), spy::V(classInProgress)},
        [&] {
            // The routine runs only when it and both classes are given. classInProgress is just
            // reported to spy, and as nothing is returned, a caller has to look for the class
            // itself to learn whether it was built.
            if (classInitRoutine && parentClass && metaclass)
                classInitRoutine(parentClass, metaclass);
            return 0;
        });
}
