/* The object runtime: classes are objects, single inheritance, methods reached by tokens.
 *
 * Every object's first field points at the method table of its class; the table's first entry
 * is the class object and the entries after it are the methods. A method token is the number of
 * a method's entry in that table and stays valid for every subclass, so resolving a method is a
 * couple of loads, done anew at every call. An instance-data token is the byte offset of a
 * class's instance data inside its objects. */
#pragma once

#include <stdarg.h>

#include "base/types.h"
#include "spy/recording.h"

WP_BEGIN_DECLS

typedef char *somString;
/* An identifier is the address of a name pointer. somIdFromString gives equal identifiers for
 * equal names; identifiers built into a library's constant data compare by their name. */
typedef somString *somId;
typedef ULONG somMToken;
typedef ULONG somDToken;
typedef void (*somMethodPtr)(void);

typedef struct SOMAny SOMAny;
typedef struct somMethodTab somMethodTab;
struct somMethodTab {
    SOMAny *classObject;    /* entry 0 */
    uintptr_t entryCount;   /* how many entries follow, so a token can be checked at a glance */
    somMethodPtr entries[]; /* entry n, for token n >= 1, is entries[n - 1] */
};
struct SOMAny {
    somMethodTab *mtab;
};
typedef SOMAny SOMObject;
typedef SOMAny SOMClass;
typedef SOMAny SOMClassMgr;

/* Entry points that a class library hands over with each new method. An apply stub takes the
 * method's further arguments from the argument list, one word each, in declaration order; a
 * redispatch stub has the method's own signature. */
typedef ULONG (*somApplyStubL)(SOMObject *somSelf, somId methodId, somId descriptor, va_list ap);
typedef void (*somApplyStubV)(SOMObject *somSelf, somId methodId, somId descriptor, va_list ap);
typedef void (*somClassInitProc)(SOMClass *parentClass, SOMClass *metaclass);
typedef SOMClass *(*somNewClassProc)(LONG majorVersion, LONG minorVersion);

/* ---- Class data records of the runtime's own classes ---- */

typedef struct {
    SOMClass *classObject;
    somMToken somInit;
    somMToken somUninit;
    somMToken somFree;
    somMToken somGetClass;
    somMToken somGetClassName;
    somMToken somIsA;
} SOMObjectClassDataStructure;

typedef struct {
    somMethodTab *parentMtab;
    somDToken instanceDataToken;
    /* Generic dispatch by method name and descriptor, through the method's apply stub. */
    void (*somDispatchV)(SOMObject *somSelf, somId methodId, somId descriptor, ...);
    ULONG (*somDispatchL)(SOMObject *somSelf, somId methodId, somId descriptor, ...);
} SOMObjectCClassDataStructure;

typedef struct {
    SOMClass *classObject;
    somMToken somNew;
    somMToken somInitClass;
    somMToken somGetInstanceToken;
    somMToken somAddStaticMethod;
    somMToken somOverrideSMethod;
    somMToken somGetPClsMtab;
    somMToken somSetClassData;
    somMToken somClassReady;
    somMToken somGetMethodDescriptor;
    somMToken somGetName;
    somMToken somGetParent;
    somMToken somGetInstanceSize;
} SOMClassClassDataStructure;

typedef struct {
    somMethodTab *parentMtab;
    somDToken instanceDataToken;
} SOMClassCClassDataStructure;

typedef struct {
    SOMClass *classObject;
    somMToken somFindClass;
    somMToken somLocateClassFile;
    somMToken somRegisterClassFile;
} SOMClassMgrClassDataStructure;

typedef struct {
    somMethodTab *parentMtab;
    somDToken instanceDataToken;
} SOMClassMgrCClassDataStructure;

extern SOMObjectClassDataStructure SOMObjectClassData;
extern SOMObjectCClassDataStructure SOMObjectCClassData;
extern SOMClassClassDataStructure SOMClassClassData;
extern SOMClassCClassDataStructure SOMClassCClassData;
extern SOMClassMgrClassDataStructure SOMClassMgrClassData;
extern SOMClassMgrCClassDataStructure SOMClassMgrCClassData;

/* Method signatures, for calls by offset resolution. */
typedef void (*somTD_SOMObject_somInit)(SOMObject *somSelf);
typedef void (*somTD_SOMObject_somUninit)(SOMObject *somSelf);
typedef void (*somTD_SOMObject_somFree)(SOMObject *somSelf);
typedef SOMClass *(*somTD_SOMObject_somGetClass)(SOMObject *somSelf);
typedef PCSZ (*somTD_SOMObject_somGetClassName)(SOMObject *somSelf);
typedef BOOL (*somTD_SOMObject_somIsA)(SOMObject *somSelf, SOMClass *aClass);

typedef SOMObject *(*somTD_SOMClass_somNew)(SOMClass *somSelf);
typedef void (*somTD_SOMClass_somInitClass)(SOMClass *somSelf, PCSZ className,
                                            SOMClass *parentClass, LONG instanceSize,
                                            LONG maxStaticMethods, LONG majorVersion,
                                            LONG minorVersion);
typedef somDToken (*somTD_SOMClass_somGetInstanceToken)(SOMClass *somSelf);
typedef somMToken (*somTD_SOMClass_somAddStaticMethod)(SOMClass *somSelf, somId methodId,
                                                       somId methodDescriptor, somMethodPtr method,
                                                       somMethodPtr redispatchStub,
                                                       somMethodPtr applyStub);
typedef void (*somTD_SOMClass_somOverrideSMethod)(SOMClass *somSelf, somId methodId,
                                                  somMethodPtr method);
typedef somMethodTab *(*somTD_SOMClass_somGetPClsMtab)(SOMClass *somSelf);
typedef void (*somTD_SOMClass_somSetClassData)(SOMClass *somSelf, void *classData);
typedef void (*somTD_SOMClass_somClassReady)(SOMClass *somSelf);
typedef somId (*somTD_SOMClass_somGetMethodDescriptor)(SOMClass *somSelf, somId methodId);
typedef PCSZ (*somTD_SOMClass_somGetName)(SOMClass *somSelf);
typedef SOMClass *(*somTD_SOMClass_somGetParent)(SOMClass *somSelf);
typedef LONG (*somTD_SOMClass_somGetInstanceSize)(SOMClass *somSelf);

typedef SOMClass *(*somTD_SOMClassMgr_somFindClass)(SOMClassMgr *somSelf, somId classId,
                                                    LONG majorVersion, LONG minorVersion);
typedef PCSZ (*somTD_SOMClassMgr_somLocateClassFile)(SOMClassMgr *somSelf, somId classId,
                                                     LONG majorVersion, LONG minorVersion);
typedef BOOL (*somTD_SOMClassMgr_somRegisterClassFile)(SOMClassMgr *somSelf, somId classId,
                                                       PCSZ fileName);

/* ---- Environment, identifiers, resolution ---- */

extern SOMClassMgr *SOMClassMgrObject;
SOMClassMgr *somEnvironmentNew(void);
somId somIdFromString(PCSZ name);
PCSZ somStringFromId(somId id);
BOOL somCompareIds(somId id1, somId id2);

void somConstructClass(somClassInitProc classInitRoutine, SOMClass *parentClass,
                       SOMClass *metaclass, SOMClass **classInProgress);

/* Checks that `obj` is of `classObject` or a class derived from it, reporting a mismatch to
 * SOMError with SOMERROR_WrongClass and the caller's file and line; gives back `obj`. */
SOMObject *somTestCls(SOMObject *obj, SOMClass *classObject, PCSZ file, int line);
somMethodPtr somResolve(SOMObject *obj, somMToken token);
somMethodPtr somParentResolve(somMethodTab *parentMtab, somMToken token);
void *somDataResolve(SOMObject *obj, somDToken token);

/* ---- Errors, output, trace ---- */

#define SOMERROR_WrongClass 20009
#define SOMERROR_NoClass 20019
#define SOMERROR_BadToken 20029
#define SOMERROR_MethodNotFound 20039
#define SOMERROR_NoDispatch 20049

typedef void (*somTD_SOMError)(int code, PCSZ fileName, int lineNum);
typedef int (*somTD_SOMOutCharRoutine)(char c);
/* The error hook. The default prints the code and ends the process. */
extern somTD_SOMError SOMError;
/* Where somPrintf's text goes, one character at a time. The default writes to stdout. */
extern somTD_SOMOutCharRoutine SOMOutCharRoutine;
extern LONG SOM_TraceLevel;
int somPrintf(PCSZ format, ...) __attribute__((format(printf, 1, 2)));

/* ---- The common case of resolution, inline ----
 * An object of the class itself, a valid token and no call recording: the answer is a few loads,
 * and the method is still looked up through its token at every call; the caller keeps nothing.
 * Everything else goes to the exported functions, which test ancestors, report errors and keep a
 * recorded sequence whole. */
#ifndef SOM_RESOLUTION_OUT_OF_LINE

static inline SOMObject *somTestClsInline(SOMObject *obj, SOMClass *classObject, PCSZ file,
                                          int line)
{
    if (__builtin_expect(
            obj && classObject && obj->mtab->classObject == classObject && !wpSpyRecording, 1))
        return obj;
    return (somTestCls)(obj, classObject, file, line);
}

static inline somMethodPtr somResolveInline(SOMObject *obj, somMToken token)
{
    if (__builtin_expect(obj && token >= 1 && token <= obj->mtab->entryCount && !wpSpyRecording, 1))
        return obj->mtab->entries[token - 1];
    return (somResolve)(obj, token);
}

static inline void *somDataResolveInline(SOMObject *obj, somDToken token)
{
    if (__builtin_expect(obj && !wpSpyRecording, 1))
        return (char *)obj + token;
    return (somDataResolve)(obj, token);
}

#define somTestCls(obj, classObject, file, line) somTestClsInline(obj, classObject, file, line)
#define somResolve(obj, token) somResolveInline(obj, token)
#define somDataResolve(obj, token) somDataResolveInline(obj, token)

#endif

WP_END_DECLS

/* Offset resolution of a method: class test against the introducing class, then its token. */
#define SOM_Resolve(obj, ClassName, method)                                                        \
    ((somTD_##ClassName##_##method)somResolve(                                                     \
        somTestCls((SOMObject *)(obj), ClassName##ClassData.classObject, __FILE__, __LINE__),      \
        ClassName##ClassData.method))
#define SOM_ParentResolve(ClassName, parentMtab, method)                                           \
    ((somTD_##ClassName##_##method)somParentResolve(parentMtab, ClassName##ClassData.method))

#define SOMObject_somGetClass(obj) SOM_Resolve(obj, SOMObject, somGetClass)(obj)
#define SOMObject_somFree(obj) SOM_Resolve(obj, SOMObject, somFree)(obj)
#define SOMClassMgr_somFindClass(mgr, id, major, minor)                                            \
    SOM_Resolve(mgr, SOMClassMgr, somFindClass)(mgr, id, major, minor)
#define SOMClassMgr_somLocateClassFile(mgr, id, major, minor)                                      \
    SOM_Resolve(mgr, SOMClassMgr, somLocateClassFile)(mgr, id, major, minor)
#define SOMClassMgr_somRegisterClassFile(mgr, id, file)                                            \
    SOM_Resolve(mgr, SOMClassMgr, somRegisterClassFile)(mgr, id, file)
#define SOMClass_somNew(cls) SOM_Resolve(cls, SOMClass, somNew)(cls)
#define SOMClass_somInitClass(cls, name, parent, size, maxMethods, major, minor)                   \
    SOM_Resolve(cls, SOMClass, somInitClass)(cls, name, parent, size, maxMethods, major, minor)
#define SOMClass_somGetInstanceToken(cls) SOM_Resolve(cls, SOMClass, somGetInstanceToken)(cls)
#define SOMClass_somAddStaticMethod(cls, id, descriptor, method, redispatch, apply)                \
    SOM_Resolve(cls, SOMClass, somAddStaticMethod)(cls, id, descriptor, method, redispatch, apply)
#define SOMClass_somOverrideSMethod(cls, id, method)                                               \
    SOM_Resolve(cls, SOMClass, somOverrideSMethod)(cls, id, method)
#define SOMClass_somGetPClsMtab(cls) SOM_Resolve(cls, SOMClass, somGetPClsMtab)(cls)
#define SOMClass_somSetClassData(cls, data) SOM_Resolve(cls, SOMClass, somSetClassData)(cls, data)
#define SOMClass_somClassReady(cls) SOM_Resolve(cls, SOMClass, somClassReady)(cls)
#define SOMClass_somGetName(cls) SOM_Resolve(cls, SOMClass, somGetName)(cls)
#define SOMClass_somGetMethodDescriptor(cls, id)                                                   \
    SOM_Resolve(cls, SOMClass, somGetMethodDescriptor)(cls, id)
