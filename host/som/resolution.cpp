// Method and data resolution: a few loads, done anew at every call. Each function answers the
// common case (the object's own class, a valid token, the spy off) at once and leaves the rest,
// the class test against an ancestor, errors and the record, to a slower path of its own.
// The exported functions themselves, not the inline common case of the public header.
#define SOM_RESOLUTION_OUT_OF_LINE
#include "som/class_info.h"
#include "spy/spy.h"

namespace {

[[gnu::noinline]] SOMObject *TestClsSlowly(SOMObject *obj, SOMClass *classObject, PCSZ file,
                                           int line)
{
    bool ok = obj && classObject &&
              (obj->mtab->classObject == classObject ||
               som::DescendsFrom(som::InfoOf(obj->mtab->classObject), som::InfoOf(classObject)));
    if (!ok)
        SOMError(SOMERROR_WrongClass, file, line);
    return spy::Ret("somTestCls", obj,
                    {spy::V(obj), spy::V(classObject), spy::Text(file), spy::V(line)});
}

bool ValidToken(const somMethodTab *mtab, somMToken token)
{
    return mtab && token >= 1 && token <= mtab->entryCount;
}

[[gnu::noinline]] somMethodPtr ResolveSlowly(const char *name, const void *subject,
                                             somMethodTab *mtab, somMToken token)
{
    somMethodPtr method = nullptr;
    if (ValidToken(mtab, token))
        method = mtab->entries[token - 1];
    else
        SOMError(SOMERROR_BadToken, __FILE__, __LINE__);
    return spy::Ret(name, method, {spy::V(subject), spy::V(token)});
}

} // namespace

extern "C" {

SOMObject *somTestCls(SOMObject *obj, SOMClass *classObject, PCSZ file, int line)
{
    if (obj && obj->mtab->classObject == classObject && classObject && !spy::Recording()) [[likely]]
        return obj;
    return TestClsSlowly(obj, classObject, file, line);
}

somMethodPtr somResolve(SOMObject *obj, somMToken token)
{
    if (obj && ValidToken(obj->mtab, token) && !spy::Recording()) [[likely]]
        return obj->mtab->entries[token - 1];
    return ResolveSlowly("somResolve", obj, obj ? obj->mtab : nullptr, token);
}

somMethodPtr somParentResolve(somMethodTab *parentMtab, somMToken token)
{
    if (ValidToken(parentMtab, token) && !spy::Recording()) [[likely]]
        return parentMtab->entries[token - 1];
    return ResolveSlowly("somParentResolve", parentMtab, parentMtab, token);
}

void *somDataResolve(SOMObject *obj, somDToken token)
{
    void *data = obj ? reinterpret_cast<char *>(obj) + token : nullptr;
    if (spy::Recording()) [[unlikely]]
        spy::Ret("somDataResolve", data, {spy::V(obj), spy::V(token)});
    return data;
}

} // extern "C"
