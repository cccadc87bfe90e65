// The implementations of the runtime's own classes' methods, installed in their method tables.
#pragma once

#include "som/som.h"

namespace som {

// This and somUninit are empty at the root class, so calling them on a plain object changes
// nothing.
void Object_somInit(SOMObject *somSelf);
void Object_somUninit(SOMObject *somSelf);
// Calls somUninit through the object's method table and then frees the memory, so the pointer must
// not be used afterwards.
void Object_somFree(SOMObject *somSelf);
SOMClass *Object_somGetClass(SOMObject *somSelf);
// The text belongs to the class's own record; the caller must not free it.
PCSZ Object_somGetClassName(SOMObject *somSelf);
BOOL Object_somIsA(SOMObject *somSelf, SOMClass *aClass);

void Class_somInit(SOMClass *somSelf);
SOMObject *Class_somNew(SOMClass *somSelf);
void Class_somInitClass(SOMClass *somSelf, PCSZ className, SOMClass *parentClass, LONG instanceSize,
                        LONG maxStaticMethods, LONG majorVersion, LONG minorVersion);
// The token is a byte offset that somDataResolve adds to the object's address: token 8 on an
// object at 0x1000 gives 0x1008.
somDToken Class_somGetInstanceToken(SOMClass *somSelf);
// A method whose stored apply stub is null can still be resolved by token, but somDispatchV and
// somDispatchL report SOMERROR_NoDispatch for it.
somMToken Class_somAddStaticMethod(SOMClass *somSelf, somId methodId, somId methodDescriptor,
                                   somMethodPtr method, somMethodPtr redispatchStub,
                                   somMethodPtr applyStub);
void Class_somOverrideSMethod(SOMClass *somSelf, somId methodId, somMethodPtr method);
somMethodTab *Class_somGetPClsMtab(SOMClass *somSelf);
void Class_somSetClassData(SOMClass *somSelf, void *classData);
void Class_somClassReady(SOMClass *somSelf);
somId Class_somGetMethodDescriptor(SOMClass *somSelf, somId methodId);
PCSZ Class_somGetName(SOMClass *somSelf);
SOMClass *Class_somGetParent(SOMClass *somSelf);
LONG Class_somGetInstanceSize(SOMClass *somSelf);

SOMClass *ClassMgr_somFindClass(SOMClassMgr *somSelf, somId classId, LONG majorVersion,
                                LONG minorVersion);
PCSZ ClassMgr_somLocateClassFile(SOMClassMgr *somSelf, somId classId, LONG majorVersion,
                                 LONG minorVersion);
BOOL ClassMgr_somRegisterClassFile(SOMClassMgr *somSelf, somId classId, PCSZ fileName);

// The compiler cannot check the arguments after the descriptor, so they must match what the
// method's apply stub reads.
void somDispatchV(SOMObject *somSelf, somId methodId, somId descriptor, ...);
ULONG somDispatchL(SOMObject *somSelf, somId methodId, somId descriptor, ...);

// Builds the runtime's own classes and the class manager object.
SOMClassMgr *Bootstrap();

} // namespace som
