// The shell's own reach into objects and classes, through the runtime's public layout (method
// tables indexed by token, instance data at the token's offset). Unlike somResolve and friends it
// leaves no trace in the spy's record, which shows only what a class library called.
#pragma once

#include "som/som.h"

namespace shell {

template <typename T> T *InstanceData(SOMObject *obj, somDToken token)
{
    return reinterpret_cast<T *>(reinterpret_cast<char *>(obj) + token);
}

// The implementation of method `token` in a method table; the token must be one of its slots.
template <typename F> F MethodOf(somMethodTab *mtab, somMToken token)
{
    return reinterpret_cast<F>(mtab->entries[token - 1]);
}

} // namespace shell
