// Construction of the shell's classes. The host lays them out with the runtime's construction
// steps; class libraries then derive from them through their class data records.
#include "shell/shell_methods.h"
#include "som/som_host.h"
#include "spy/spy.h"

extern "C" {
// Builds four SOM classes on demand, two for objects and their two metaclasses, and publishes each
// in global records that start out zeroed. An exported NewClass function checks the requested
// version, then runs a Make function, which returns the class already in its record or has
// BuildClass construct it. The Make functions call one another for metaclasses and parents, so
// asking for WPProgram alone leaves all four built. BuildClass fills in the tokens and the
// parent's table, while the Make function stores the class object itself.
WPObjectClassDataStructure WPObjectClassData;
WPObjectCClassDataStructure WPObjectCClassData;
M_WPObjectClassDataStructure M_WPObjectClassData;
M_WPObjectCClassDataStructure M_WPObjectCClassData;
WPProgramClassDataStructure WPProgramClassData;
WPProgramCClassDataStructure WPProgramCClassData;
M_WPProgramClassDataStructure M_WPProgramClassData;
M_WPProgramCClassDataStructure M_WPProgramCClassData;
}

namespace shell {
namespace {

// Both numbers go to the runtime with each class built and are what VersionSatisfied compares
// against, so a class declares the same version that callers are checked for.
constexpr LONG kMajorVersion = 1;
constexpr LONG kMinorVersion = 2;

// A method that a class introduces. `token` points at the field of the class data record that
// BuildClass fills, which is where callers later find the method's token.
struct NewMethod {
    const char *name;
    somMToken *token;
    somMethodPtr method;
};
// A replacement for an inherited method. It has no token field, because callers keep using the
// token of the class that introduced the method.
struct Override {
    const char *name;
    somMethodPtr method;
};

// Erases the signature so that methods of different types fit in one list. The compiler no longer
// compares an implementation with its somTD_ type, so the two have to be kept equal by hand.
template <typename F> somMethodPtr M(F f)
{
    return reinterpret_cast<somMethodPtr>(f);
}

// The caller stores the returned class in its record; until then classObject there stays null. One
// parameter type serves for every `cdata`, since the other three record types are aliases of it.
SOMClass *BuildClass(SOMClass *metaclass, const char *name, SOMClass *parent, LONG dataSize,
                     std::initializer_list<NewMethod> methods,
                     std::initializer_list<Override> overrides, WPObjectCClassDataStructure &cdata)
{
    // Static, because the runtime is handed the address of the string pointer, and that address
    // has to stay valid after this call returns. All added methods share the one descriptor.
    static char descriptor[] = "----";
    static somString descriptorName = descriptor;
    SOMClass *cls = som::NewObject(metaclass);
    // The method count comes from the list, so a new row is counted by itself: 17 for WPObject, 2
    // for WPProgram. Overrides are left out, as they replace inherited entries and need no new
    // ones.
    som::InitClass(cls, name, parent, dataSize, static_cast<LONG>(methods.size()), kMajorVersion,
                   kMinorVersion);
    // The offset of this class's own data within an object, which InstanceData adds to the
    // object's address.
    cdata.instanceDataToken = som::InstanceToken(cls);
    for (const auto &m : methods) {
        somString methodName = const_cast<char *>(m.name);
        *m.token =
            som::AddStaticMethod(cls, &methodName, &descriptorName, m.method, nullptr, nullptr);
    }
    for (const auto &o : overrides) {
        somString methodName = const_cast<char *>(o.name);
        som::OverrideMethod(cls, &methodName, o.method);
    }
    // Kept so that an override can still call the implementation it replaced.
    cdata.parentMtab = som::ParentMtab(cls);
    // Comes last, when the methods are in place, because it declares the class finished.
    som::ClassReady(cls);
    return cls;
}

// A major version of 0 accepts whatever major there is, but the minor is still compared. So 1.2,
// 1.0 and 0.0 pass, while 1.3, 0.3 and 2.0 are refused.
bool VersionSatisfied(LONG majorVersion, LONG minorVersion)
{
    return (majorVersion == 0 || majorVersion == kMajorVersion) && minorVersion <= kMinorVersion;
}

// The class manager's absence means that the runtime has not started, so it is started before the
// root metaclass is read from its record.
SOMClass *Environment()
{
    if (!SOMClassMgrObject)
        somEnvironmentNew();
    return SOMClassClassData.classObject;
}

SOMClass *MakeMWPObject()
{
    if (!M_WPObjectClassData.classObject) {
        auto &d = M_WPObjectClassData;
        d.classObject =
            BuildClass(Environment(), "M_WPObject", SOMClassClassData.classObject, 0,
                       {{"wpclsInitData", &d.wpclsInitData, M(wpobjectM_wpclsInitData)},
                        {"wpclsUnInitData", &d.wpclsUnInitData, M(wpobjectM_wpclsUnInitData)},
                        {"wpclsQueryTitle", &d.wpclsQueryTitle, M(wpobjectM_wpclsQueryTitle)}},
                       {}, M_WPObjectCClassData);
    }
    return M_WPObjectClassData.classObject;
}

SOMClass *MakeWPObject()
{
    if (!WPObjectClassData.classObject) {
        auto &d = WPObjectClassData;
        // The instance data is a single pointer, so ObjectState can grow without moving the data
        // of derived classes. In each row the name, the token field and the function must belong
        // together: a mix-up of functions would still compile.
        d.classObject = BuildClass(
            MakeMWPObject(), "WPObject", SOMObjectClassData.classObject, sizeof(ObjectState *),
            {{"wpInitData", &d.wpInitData, M(wpobject_wpInitData)},
             {"wpUnInitData", &d.wpUnInitData, M(wpobject_wpUnInitData)},
             {"wpSaveState", &d.wpSaveState, M(wpobject_wpSaveState)},
             {"wpRestoreState", &d.wpRestoreState, M(wpobject_wpRestoreState)},
             {"wpAddSettingsPages", &d.wpAddSettingsPages, M(wpobject_wpAddSettingsPages)},
             {"wpOpen", &d.wpOpen, M(wpobject_wpOpen)},
             {"wpSetup", &d.wpSetup, M(wpobject_wpSetup)},
             {"wpSaveLong", &d.wpSaveLong, M(wpobject_wpSaveLong)},
             {"wpRestoreLong", &d.wpRestoreLong, M(wpobject_wpRestoreLong)},
             {"wpSaveString", &d.wpSaveString, M(wpobject_wpSaveString)},
             {"wpRestoreString", &d.wpRestoreString, M(wpobject_wpRestoreString)},
             {"wpInsertSettingsPage", &d.wpInsertSettingsPage, M(wpobject_wpInsertSettingsPage)},
             {"wpAllocMem", &d.wpAllocMem, M(wpobject_wpAllocMem)},
             {"wpFreeMem", &d.wpFreeMem, M(wpobject_wpFreeMem)},
             {"wpSetTitle", &d.wpSetTitle, M(wpobject_wpSetTitle)},
             {"wpQueryTitle", &d.wpQueryTitle, M(wpobject_wpQueryTitle)},
             {"wpQueryDefaultView", &d.wpQueryDefaultView, M(wpobject_wpQueryDefaultView)}},
            {}, WPObjectCClassData);
    }
    return WPObjectClassData.classObject;
}

SOMClass *MakeMWPProgram()
{
    // Derives from M_WPObject just as WPProgram derives from WPObject, so the WPProgram class
    // object inherits wpclsInitData and wpclsUnInitData. It introduces no methods, hence the empty
    // first list.
    if (!M_WPProgramClassData.classObject)
        M_WPProgramClassData.classObject =
            BuildClass(Environment(), "M_WPProgram", MakeMWPObject(), 0, {},
                       {{"wpclsQueryTitle", M(wpprogramM_wpclsQueryTitle)}}, M_WPProgramCClassData);
    return M_WPProgramClassData.classObject;
}

SOMClass *MakeWPProgram()
{
    if (!WPProgramClassData.classObject) {
        // MakeMWPProgram builds only metaclasses, so the parent must be built here, before the
        // arguments below read it from its record.
        MakeWPObject();
        auto &d = WPProgramClassData;
        d.classObject = BuildClass(
            MakeMWPProgram(), "WPProgram", WPObjectClassData.classObject, sizeof(ProgramDetails *),
            {{"wpSetProgram", &d.wpSetProgram, M(wpprogram_wpSetProgram)},
             {"wpQueryProgram", &d.wpQueryProgram, M(wpprogram_wpQueryProgram)}},
            {{"wpInitData", M(wpprogram_wpInitData)},
             {"wpUnInitData", M(wpprogram_wpUnInitData)},
             {"wpSaveState", M(wpprogram_wpSaveState)},
             {"wpRestoreState", M(wpprogram_wpRestoreState)},
             {"wpSetup", M(wpprogram_wpSetup)},
             {"wpAddSettingsPages", M(wpprogram_wpAddSettingsPages)},
             {"wpOpen", M(wpprogram_wpOpen)},
             {"wpQueryDefaultView", M(wpprogram_wpQueryDefaultView)}},
            WPProgramCClassData);
    }
    return WPProgramClassData.classObject;
}

// The version test runs inside the recorded call, so a refused request is recorded too and gives
// null with nothing built. Make functions bypass this wrapper when they need each other, so
// building a parent adds no record of its own here.
template <typename Make>
SOMClass *NewClass(const char *name, LONG majorVersion, LONG minorVersion, Make make)
{
    return spy::Nested(name, {spy::V(majorVersion), spy::V(minorVersion)}, [&]() -> SOMClass * {
        if (!VersionSatisfied(majorVersion, minorVersion))
            return nullptr;
        return make();
    });
}

} // namespace
} // namespace shell

extern "C" {

SOMClass *M_WPObjectNewClass(LONG majorVersion, LONG minorVersion)
{
    return shell::NewClass("M_WPObjectNewClass", majorVersion, minorVersion, shell::MakeMWPObject);
}

SOMClass *WPObjectNewClass(LONG majorVersion, LONG minorVersion)
{
    return shell::NewClass("WPObjectNewClass", majorVersion, minorVersion, shell::MakeWPObject);
}

SOMClass *M_WPProgramNewClass(LONG majorVersion, LONG minorVersion)
{
    return shell::NewClass("M_WPProgramNewClass", majorVersion, minorVersion,
                           shell::MakeMWPProgram);
}

SOMClass *WPProgramNewClass(LONG majorVersion, LONG minorVersion)
{
    return shell::NewClass("WPProgramNewClass", majorVersion, minorVersion, shell::MakeWPProgram);
}

} // extern "C"
