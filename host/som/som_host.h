// Host-only view of the object runtime: how the host builds its own classes (the runtime's
// classes and the shell's) without going through a class library's method calls, and how it
// registers class libraries. C++.
#pragma once

#include <string>

#include "som/som.h"

namespace som {

struct ClassInfo;

// The steps of class construction, as the SOMClass methods perform them.
void InitClass(SOMClass *cls, const char *name, SOMClass *parent, LONG instanceSize,
               LONG maxNewMethods, LONG majorVersion, LONG minorVersion);
somMToken AddStaticMethod(SOMClass *cls, somId methodId, somId descriptor, somMethodPtr method,
                          somMethodPtr redispatchStub, somMethodPtr applyStub);
bool OverrideMethod(SOMClass *cls, somId methodId, somMethodPtr method);
void ClassReady(SOMClass *cls);
somDToken InstanceToken(SOMClass *cls);
somMethodTab *ParentMtab(SOMClass *cls);
SOMObject *NewObject(SOMClass *cls);

// The stubs registered with a method that `cls` responds to; false when it has no such method.
bool FindMethodStubs(SOMClass *cls, const char *methodName, somMethodPtr *redispatchStub,
                     somMethodPtr *applyStub);

// A registered class by name, or null.
SOMClass *FindRegisteredClass(const std::string &name);
// The module file registered for a class name, or null.
const char *ClassFile(const std::string &name);
// The identifier's name, kept for the life of the process.
const char *InternName(const char *name);
void RegisterClassFile(const std::string &name, const std::string &file);

} // namespace som
