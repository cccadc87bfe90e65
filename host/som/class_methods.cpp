// The methods of SOMClass, through which class libraries build their classes.
#include "som/class_info.h"
#include "som/methods.h"
#include "som/som_host.h"
#include "spy/spy.h"

namespace som {

// Lets class libraries build classes through method calls, mostly by passing the work to the
// shared construction steps and reporting it to spy. Creating an instance of SOMClass runs
// Class_somInit, which attaches an empty ClassInfo. somInitClass must come next, as it lays out
// the instance data and the method table; then methods are added or overridden, and somClassReady
// releases the class for use. The other methods read the finished description.
void Class_somInit(SOMClass *somSelf)
{
    // A new class object starts with an empty description; somInitClass fills it.
    auto *info = new ClassInfo;
    info->self = somSelf;
    *reinterpret_cast<ClassInfo **>(reinterpret_cast<char *>(somSelf) +
                                    SOMClassCClassData.instanceDataToken) = info;
}

// Returns null until somClassReady has been called on this class. Called on SOMClass itself, it
// yields a new class object, ready for somInitClass.
SOMObject *Class_somNew(SOMClass *somSelf)
{
    return spy::Ret("somNew", NewObject(somSelf), {spy::V(somSelf)});
}

void Class_somInitClass(SOMClass *somSelf, PCSZ className, SOMClass *parentClass, LONG instanceSize,
                        LONG maxStaticMethods, LONG majorVersion, LONG minorVersion)
{
    spy::Note("somInitClass",
              {spy::V(somSelf), spy::Text(className), spy::V(parentClass), spy::V(instanceSize),
               spy::V(maxStaticMethods), spy::V(majorVersion), spy::V(minorVersion)});
    InitClass(somSelf, className, parentClass, instanceSize, maxStaticMethods, majorVersion,
              minorVersion);
}

// The offset is worked out by somInitClass, so before that call the result is 0.
somDToken Class_somGetInstanceToken(SOMClass *somSelf)
{
    return spy::Ret("somGetInstanceToken", InstanceToken(somSelf), {spy::V(somSelf)});
}

somMToken Class_somAddStaticMethod(SOMClass *somSelf, somId methodId, somId methodDescriptor,
                                   somMethodPtr method, somMethodPtr redispatchStub,
                                   somMethodPtr applyStub)
{
    // A forced failure returns token 0 and leaves the class unchanged, so no slot is used up.
    if (spy::ShouldFail("somAddStaticMethod"))
        return spy::Ret("somAddStaticMethod", somMToken{0},
                        {spy::V(somSelf), spy::Text(somStringFromId(methodId))});
    // The token is also 0 when the name is null or the class already has as many new methods as
    // somInitClass reserved.
    somMToken token =
        AddStaticMethod(somSelf, methodId, methodDescriptor, method, redispatchStub, applyStub);
    return spy::Ret("somAddStaticMethod", token,
                    {spy::V(somSelf), spy::Text(somStringFromId(methodId)),
                     spy::Text(somStringFromId(methodDescriptor)), spy::V(method),
                     spy::V(redispatchStub), spy::V(applyStub)});
}

void Class_somOverrideSMethod(SOMClass *somSelf, somId methodId, somMethodPtr method)
{
    // The result is not passed on: for a name the class does not know, the table stays unchanged
    // and the only sign is the SOMError raised in OverrideMethod.
    OverrideMethod(somSelf, methodId, method);
    spy::Note("somOverrideSMethod",
              {spy::V(somSelf), spy::Text(somStringFromId(methodId)), spy::V(method)});
}

somMethodTab *Class_somGetPClsMtab(SOMClass *somSelf)
{
    // Null for a class without a parent. Overrides use this table to call the method they replace.
    return spy::Ret("somGetPClsMtab", ParentMtab(somSelf), {spy::V(somSelf)});
}

void Class_somSetClassData(SOMClass *somSelf, void *classData)
{
    // Only the pointer is kept, so the structure must stay valid as long as the class uses it.
    InfoOf(somSelf)->classData = classData;
    spy::Note("somSetClassData", {spy::V(somSelf), spy::V(classData)});
}

// Belongs at the end of construction: from here on the class can be found by name and can create
// instances.
void Class_somClassReady(SOMClass *somSelf)
{
    ClassReady(somSelf);
    spy::Note("somClassReady", {spy::V(somSelf)});
}

somId Class_somGetMethodDescriptor(SOMClass *somSelf, somId methodId)
{
    // Finds inherited methods too, since InitClass copied the parent's map; an unknown name gives
    // null.
    const MethodInfo *method = FindMethod(InfoOf(somSelf), methodId);
    return spy::Ret("somGetMethodDescriptor", method ? method->descriptor : nullptr,
                    {spy::V(somSelf), spy::Text(somStringFromId(methodId))});
}

PCSZ Class_somGetName(SOMClass *somSelf)
{
    // Points into the ClassInfo's own string, so the caller must not free it.
    return InfoOf(somSelf)->name.c_str();
}

SOMClass *Class_somGetParent(SOMClass *somSelf)
{
    // The description links to the parent's ClassInfo, and its self pointer leads back to the
    // class object callers expect. The root class gives null.
    ClassInfo *parent = InfoOf(somSelf)->parent;
    return parent ? parent->self : nullptr;
}

LONG Class_somGetInstanceSize(SOMClass *somSelf)
{
    // The size of a whole instance, with its header and the parents' data, not just what this
    // class adds.
    return static_cast<LONG>(InfoOf(somSelf)->instanceSize);
}

} // namespace som
