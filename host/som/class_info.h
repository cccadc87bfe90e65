// What the runtime knows of a class. Every class object carries a pointer to its ClassInfo as
// the instance data that SOMClass introduces; classes live as long as the process.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "som/som.h"

namespace som {

struct MethodInfo {
    std::string name;
    somId descriptor = nullptr;
    somMToken token = 0;
    somMethodPtr redispatchStub = nullptr;
    somMethodPtr applyStub = nullptr;
};

struct ClassInfo {
    SOMClass *self = nullptr;
    std::string name;
    ClassInfo *parent = nullptr;
    LONG majorVersion = 0;
    LONG minorVersion = 0;
    somDToken dataToken = 0; // offset of this class's own instance data
    ULONG instanceSize = 0;  // whole object, parents' data included
    ULONG slotCount = 0;     // methods in the table, inherited ones included
    ULONG maxNewMethods = 0;
    ULONG newMethods = 0;
    somMethodTab *mtab = nullptr; // the table of this class's instances
    void *classData = nullptr;
    bool ready = false;
    // Every method an instance responds to, by name: the introducing class's entry.
    std::unordered_map<std::string, const MethodInfo *> methods;
};

// The ClassInfo of a class object, or null when `cls` is not one.
ClassInfo *InfoOf(SOMClass *cls);
bool DescendsFrom(const ClassInfo *info, const ClassInfo *ancestor);
const MethodInfo *FindMethod(const ClassInfo *info, somId methodId);

} // namespace som
