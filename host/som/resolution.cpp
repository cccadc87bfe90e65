// Method and data resolution: a few loads, done anew at every call.
#include "som/class_info.h"
#include "spy/spy.h"

extern "C" {

SOMObject *somTestCls(SOMObject *obj, SOMClass *classObject, PCSZ file, int line)
{
    bool ok = obj && classObject &&
              (obj->mtab->classObject == classObject ||
               som::DescendsFrom(som::InfoOf(obj->mtab->classObject), som::InfoOf(classObject)));
    if (!ok)
        SOMError(SOMERROR_WrongClass, file, line);
    return spy::Ret("somTestCls", obj, {spy::V(obj), spy::V(classObject), spy::Text(file), spy::V(line)});
}

somMethodPtr somResolve(SOMObject *obj, somMToken token)
{
    somMethodPtr method = nullptr;
    if (obj && token >= 1 && token <= som::InfoOf(obj->mtab->classObject)->slotCount)
        method = obj->mtab->entries[token - 1];
    else
        SOMError(SOMERROR_BadToken, __FILE__, __LINE__);
    return spy::Ret("somResolve", method, {spy::V(obj), spy::V(token)});
}

somMethodPtr somParentResolve(somMethodTab *parentMtab, somMToken token)
{
    somMethodPtr method = nullptr;
    if (parentMtab && token >= 1 && token <= som::InfoOf(parentMtab->classObject)->slotCount)
        method = parentMtab->entries[token - 1];
    else
        SOMError(SOMERROR_BadToken, __FILE__, __LINE__);
    return spy::Ret("somParentResolve", method, {spy::V(parentMtab), spy::V(token)});
}

void *somDataResolve(SOMObject *obj, somDToken token)
{
    void *data = obj ? reinterpret_cast<char *>(obj) + token : nullptr;
    return spy::Ret("somDataResolve", data, {spy::V(obj), spy::V(token)});
}

} // extern "C"
