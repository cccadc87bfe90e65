// The runtime's own classes: SOMObject, the root; SOMClass, the class of every class (itself
// included); SOMClassMgr, the class of the class manager. They cannot be built by method calls,
// since method calls need them, so the runtime lays them out with the construction steps
// directly.
#include <cstddef>
#include <cstdlib>

#include "som/class_info.h"
#include "som/methods.h"
#include "som/som_host.h"

extern "C" {
// Holds the global structures through which callers find the base classes and their method tokens,
// and builds those classes by hand. Bootstrap allocates three class objects, describes each with
// InitClass, adds its methods, and only then gives them a method table and marks them ready. It
// ends by creating the class manager as an ordinary instance. The order matters throughout: a
// parent must be complete before a child copies its table, and the tokens must be stored before
// NewObject uses them.
SOMObjectClassDataStructure SOMObjectClassData;
SOMObjectCClassDataStructure SOMObjectCClassData;
SOMClassClassDataStructure SOMClassClassData;
SOMClassCClassDataStructure SOMClassCClassData;
SOMClassMgrClassDataStructure SOMClassMgrClassData;
SOMClassMgrCClassDataStructure SOMClassMgrCClassData;
// Stays null until somEnvironmentNew stores the result of Bootstrap here.
SOMClassMgr *SOMClassMgrObject;
}

namespace som {
namespace {

// A class object of SOMClass: the table pointer, then SOMClass's data, the ClassInfo pointer.
struct BootClassObject {
    // Must stay the first member, because the address of the header is what is handed out as the
    // SOMClass pointer.
    SOMAny header;
    ClassInfo *info;
};

// Does by hand what Class_somInit does for later class objects. The table pointer stays null until
// the end of Bootstrap, so no method may be called on the result before then.
SOMClass *NewBootClass()
{
    auto *cls = static_cast<BootClassObject *>(std::calloc(1, sizeof(BootClassObject)));
    cls->info = new ClassInfo;
    cls->info->self = &cls->header;
    return &cls->header;
}

template <typename F> somMToken Add(SOMClass *cls, const char *name, F method)
{
    // Static because AddStaticMethod keeps the descriptor's address in the MethodInfo. The method
    // name is copied into a string there, so a local variable is enough for it.
    static char descriptor[] = "----";
    static somString descriptorName = descriptor;
    somString methodName = const_cast<char *>(name);
    return AddStaticMethod(cls, &methodName, &descriptorName,
                           reinterpret_cast<somMethodPtr>(method), nullptr, nullptr);
}

} // namespace

SOMClassMgr *Bootstrap()
{
    // InfoOf uses this offset to get from a class object to its ClassInfo, so it has to be set
    // before the first InitClass.
    SOMClassCClassData.instanceDataToken = offsetof(BootClassObject, info);
    SOMClass *objectClass = NewBootClass();
    SOMClass *classClass = NewBootClass();
    SOMClass *managerClass = NewBootClass();

    // The 6 reserves table slots for exactly the six methods added below, which get tokens 1 to 6.
    // A seventh Add would be refused with token 0 unless this number grows too.
    InitClass(objectClass, "SOMObject", nullptr, 0, 6, 1, 1);
    auto &o = SOMObjectClassData;
    o.somInit = Add(objectClass, "somInit", Object_somInit);
    o.somUninit = Add(objectClass, "somUninit", Object_somUninit);
    o.somFree = Add(objectClass, "somFree", Object_somFree);
    o.somGetClass = Add(objectClass, "somGetClass", Object_somGetClass);
    o.somGetClassName = Add(objectClass, "somGetClassName", Object_somGetClassName);
    o.somIsA = Add(objectClass, "somIsA", Object_somIsA);

    // Copies SOMObject's table, so it must follow the last Add to that class. The twelve new
    // methods get tokens 7 to 18.
    InitClass(classClass, "SOMClass", objectClass, sizeof(ClassInfo *), 12, 1, 1);
    auto &c = SOMClassClassData;
    c.somNew = Add(classClass, "somNew", Class_somNew);
    c.somInitClass = Add(classClass, "somInitClass", Class_somInitClass);
    c.somGetInstanceToken = Add(classClass, "somGetInstanceToken", Class_somGetInstanceToken);
    c.somAddStaticMethod = Add(classClass, "somAddStaticMethod", Class_somAddStaticMethod);
    c.somOverrideSMethod = Add(classClass, "somOverrideSMethod", Class_somOverrideSMethod);
    c.somGetPClsMtab = Add(classClass, "somGetPClsMtab", Class_somGetPClsMtab);
    c.somSetClassData = Add(classClass, "somSetClassData", Class_somSetClassData);
    c.somClassReady = Add(classClass, "somClassReady", Class_somClassReady);
    c.somGetMethodDescriptor =
        Add(classClass, "somGetMethodDescriptor", Class_somGetMethodDescriptor);
    c.somGetName = Add(classClass, "somGetName", Class_somGetName);
    c.somGetParent = Add(classClass, "somGetParent", Class_somGetParent);
    c.somGetInstanceSize = Add(classClass, "somGetInstanceSize", Class_somGetInstanceSize);
    somString somInitName = const_cast<char *>("somInit");
    // NewObject calls somInit through the table, so with this override each new instance of
    // SOMClass gets its ClassInfo.
    OverrideMethod(classClass, &somInitName, reinterpret_cast<somMethodPtr>(Class_somInit));

    // Its three methods get tokens 7 to 9, numbers SOMClass uses as well; a token means something
    // only together with the table of the right class.
    InitClass(managerClass, "SOMClassMgr", objectClass, 0, 3, 1, 1);
    auto &m = SOMClassMgrClassData;
    m.somFindClass = Add(managerClass, "somFindClass", ClassMgr_somFindClass);
    m.somLocateClassFile = Add(managerClass, "somLocateClassFile", ClassMgr_somLocateClassFile);
    m.somRegisterClassFile =
        Add(managerClass, "somRegisterClassFile", ClassMgr_somRegisterClassFile);

    // Every class object is an instance of SOMClass.
    somMethodTab *classMtab = InfoOf(classClass)->mtab;
    for (SOMClass *cls : {objectClass, classClass, managerClass}) {
        // SOMClass is in the list too, so its own class object uses the table it provides for its
        // instances.
        cls->mtab = classMtab;
        ClassReady(cls);
    }

    // SOMObject is the root and has no parent table to call into.
    SOMObjectCClassData.parentMtab = nullptr;
    SOMObjectCClassData.instanceDataToken = InfoOf(objectClass)->dataToken;
    SOMObjectCClassData.somDispatchV = somDispatchV;
    SOMObjectCClassData.somDispatchL = somDispatchL;
    SOMClassCClassData.parentMtab = InfoOf(objectClass)->mtab;
    SOMClassMgrCClassData.parentMtab = InfoOf(objectClass)->mtab;
    SOMClassMgrCClassData.instanceDataToken = InfoOf(managerClass)->dataToken;

    o.classObject = objectClass;
    c.classObject = classClass;
    m.classObject = managerClass;
    // Has to be last: NewObject needs the class marked ready and the somInit token stored.
    return NewObject(managerClass);
}

} // namespace som
