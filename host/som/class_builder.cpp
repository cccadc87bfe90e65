// Class construction, shared by the SOMClass methods that class libraries call and by the host,
// which builds its own classes with the same steps.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "som/class_info.h"
#include "som/som_host.h"

namespace som {
namespace {

// Ready classes by name, and the module files that hold classes not yet loaded.
struct Registry {
    // Filled by ClassReady, so a class still under construction cannot be found here.
    std::unordered_map<std::string, SOMClass *> classes;
    std::unordered_map<std::string, const char *> files;
};

Registry &TheRegistry()
{
    // Created on first use and never destroyed, so it can be used during static initialisation and
    // at process exit.
    static Registry *registry = new Registry;
    return *registry;
}

// Instance data starts on an 8-byte boundary, so it may hold pointers.
constexpr ULONG kDataAlignment = 8;

ULONG AlignUp(ULONG n)
{
    // Rounds up to the next multiple of 8: 8 stays 8, and 12 becomes 16.
    return (n + kDataAlignment - 1) / kDataAlignment * kDataAlignment;
}

} // namespace

// Only a null pointer is recognised as no class. Anything else is read as a class object, so the
// caller must pass a real one.
ClassInfo *InfoOf(SOMClass *cls)
{
    if (!cls)
        return nullptr;
    return *reinterpret_cast<ClassInfo **>(reinterpret_cast<char *>(cls) +
                                           SOMClassCClassData.instanceDataToken);
}

// A class counts as its own descendant; a null on either side gives false.
bool DescendsFrom(const ClassInfo *info, const ClassInfo *ancestor)
{
    for (; info && ancestor; info = info->parent)
        if (info == ancestor)
            return true;
    return false;
}

const MethodInfo *FindMethod(const ClassInfo *info, somId methodId)
{
    // A somId points to a string pointer, so both levels are checked before the name is used.
    if (!info || !methodId || !*methodId)
        return nullptr;
    auto it = info->methods.find(*methodId);
    return it == info->methods.end() ? nullptr : it->second;
}

// Needs a class object that already has its ClassInfo. The parent's table and method map are
// copied as they stand, so methods added to the parent later do not reach this class.
void InitClass(SOMClass *cls, const char *name, SOMClass *parent, LONG instanceSize,
               LONG maxNewMethods, LONG majorVersion, LONG minorVersion)
{
    ClassInfo *info = InfoOf(cls);
    ClassInfo *parentInfo = InfoOf(parent);
    info->self = cls;
    info->name = name ? name : "";
    info->parent = parentInfo;
    info->majorVersion = majorVersion;
    info->minorVersion = minorVersion;
    ULONG inherited = parentInfo ? parentInfo->instanceSize : sizeof(SOMAny);
    // Own data follows the inherited part, rounded up. With a parent size of 12 and 6 bytes of own
    // data, the token is 16 and the instance size 22.
    info->dataToken = AlignUp(inherited);
    info->instanceSize = info->dataToken + static_cast<ULONG>(instanceSize > 0 ? instanceSize : 0);
    info->maxNewMethods = static_cast<ULONG>(maxNewMethods > 0 ? maxNewMethods : 0);
    ULONG inheritedSlots = parentInfo ? parentInfo->slotCount : 0;
    info->slotCount = inheritedSlots;
    // The table gets its final size here and is not enlarged later, which is why AddStaticMethod
    // enforces maxNewMethods. Slots not yet filled are null.
    info->mtab = static_cast<somMethodTab *>(std::calloc(
        1, sizeof(somMethodTab) + (inheritedSlots + info->maxNewMethods) * sizeof(somMethodPtr)));
    info->mtab->classObject = cls;
    info->mtab->entryCount = inheritedSlots;
    if (parentInfo) {
        std::memcpy(info->mtab->entries, parentInfo->mtab->entries,
                    inheritedSlots * sizeof(somMethodPtr));
        // Only the pointers are copied; the MethodInfo entries are shared with the parent class.
        info->methods = parentInfo->methods;
    }
}

somMToken AddStaticMethod(SOMClass *cls, somId methodId, somId descriptor, somMethodPtr method,
                          somMethodPtr redispatchStub, somMethodPtr applyStub)
{
    ClassInfo *info = InfoOf(cls);
    if (!methodId || !*methodId || info->newMethods >= info->maxNewMethods) {
        SOMError(SOMERROR_BadToken, __FILE__, __LINE__);
        return 0;
    }
    // Tokens start at 1, leaving 0 to mean failure. With 6 inherited methods the first new one
    // gets token 7 and goes into entries[6].
    auto *entry =
        new MethodInfo{*methodId, descriptor, ++info->slotCount, redispatchStub, applyStub};
    ++info->newMethods;
    info->mtab->entries[entry->token - 1] = method;
    info->mtab->entryCount = info->slotCount;
    // If the name was inherited, it now leads to the new entry in this class, while the old slot
    // keeps its method.
    info->methods[entry->name] = entry;
    return entry->token;
}

bool OverrideMethod(SOMClass *cls, somId methodId, somMethodPtr method)
{
    ClassInfo *info = InfoOf(cls);
    const MethodInfo *entry = FindMethod(info, methodId);
    if (!entry) {
        SOMError(SOMERROR_MethodNotFound, __FILE__, __LINE__);
        return false;
    }
    // The token stays the same, so callers holding it reach the new method. The parent's table
    // does not change, and classes already derived from this one keep the entry they copied.
    info->mtab->entries[entry->token - 1] = method;
    return true;
}

// Makes the class usable: NewObject accepts it and FindRegisteredClass finds it. A class
// registered later under the same name takes its place.
void ClassReady(SOMClass *cls)
{
    ClassInfo *info = InfoOf(cls);
    info->ready = true;
    TheRegistry().classes[info->name] = cls;
}

somDToken InstanceToken(SOMClass *cls)
{
    return InfoOf(cls)->dataToken;
}

somMethodTab *ParentMtab(SOMClass *cls)
{
    ClassInfo *parent = InfoOf(cls)->parent;
    return parent ? parent->mtab : nullptr;
}

SOMObject *NewObject(SOMClass *cls)
{
    ClassInfo *info = InfoOf(cls);
    if (!info || !info->ready)
        return nullptr;
    // The size covers the parents' data as well, and the memory is zeroed, so somInit starts from
    // null pointers.
    auto *obj = static_cast<SOMObject *>(std::calloc(1, info->instanceSize));
    obj->mtab = info->mtab;
    // Goes through the class's own table so that an override of somInit runs, as Class_somInit
    // does for a new class object.
    reinterpret_cast<somTD_SOMObject_somInit>(obj->mtab->entries[SOMObjectClassData.somInit - 1])(
        obj);
    return obj;
}

// When the method is unknown, both outputs stay untouched. A true result does not promise non-null
// stubs, since the base classes add their methods with none.
bool FindMethodStubs(SOMClass *cls, const char *methodName, somMethodPtr *redispatchStub,
                     somMethodPtr *applyStub)
{
    somString name = const_cast<char *>(methodName);
    const MethodInfo *method = FindMethod(InfoOf(cls), &name);
    if (!method)
        return false;
    *redispatchStub = method->redispatchStub;
    *applyStub = method->applyStub;
    return true;
}

SOMClass *FindRegisteredClass(const std::string &name)
{
    auto &classes = TheRegistry().classes;
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second;
}

const char *ClassFile(const std::string &name)
{
    auto &files = TheRegistry().files;
    auto it = files.find(name);
    return it == files.end() ? nullptr : it->second;
}

// A second registration replaces the file name, but a class that is already registered is found
// before its file is ever looked up.
void RegisterClassFile(const std::string &name, const std::string &file)
{
    TheRegistry().files[name] = InternName(file.c_str());
}

} // namespace som
