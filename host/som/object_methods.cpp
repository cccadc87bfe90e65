// The methods of SOMObject, the root class.
#include <cstdlib>

#include "som/class_info.h"
#include "som/methods.h"
#include "spy/spy.h"

namespace som {

void Object_somInit(SOMObject *) {}

void Object_somUninit(SOMObject *) {}

void Object_somFree(SOMObject *somSelf)
{
    spy::Note("somFree", {spy::V(somSelf)});
    // Going through the table lets a subclass's override run instead of the empty root version.
    // Tokens start at 1 and entries at 0, hence the minus one. This must come before the free, as
    // the override may still use the object.
    reinterpret_cast<somTD_SOMObject_somUninit>(
        somSelf->mtab->entries[SOMObjectClassData.somUninit - 1])(somSelf);
    std::free(somSelf);
}

SOMClass *Object_somGetClass(SOMObject *somSelf)
{
    return spy::Ret("somGetClass", somSelf->mtab->classObject, {spy::V(somSelf)});
}

PCSZ Object_somGetClassName(SOMObject *somSelf)
{
    // Points into the class's record, not at a copy.
    return InfoOf(somSelf->mtab->classObject)->name.c_str();
}

BOOL Object_somIsA(SOMObject *somSelf, SOMClass *aClass)
{
    return DescendsFrom(InfoOf(somSelf->mtab->classObject), InfoOf(aClass));
}

} // namespace som
