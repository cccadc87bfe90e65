// Generic dispatch: a method reached by its name and descriptor, through its apply stub.
#include <cstdarg>

#include "som/class_info.h"
#include "som/methods.h"
#include "spy/spy.h"

namespace som {
namespace {

// Finds the method through the class object in the receiver's own method table. A null receiver,
// an unknown method and a method stored without an apply stub all end in the same
// SOMERROR_NoDispatch report.
somMethodPtr ApplyStubFor(SOMObject *somSelf, somId methodId)
{
    const MethodInfo *method =
        somSelf ? FindMethod(InfoOf(somSelf->mtab->classObject), methodId) : nullptr;
    if (!method || !method->applyStub) {
        SOMError(SOMERROR_NoDispatch, __FILE__, __LINE__);
        return nullptr;
    }
    return method->applyStub;
}

} // namespace

void somDispatchV(SOMObject *somSelf, somId methodId, somId descriptor, ...)
{
    spy::Note("somDispatchV", {spy::V(somSelf), spy::Text(somStringFromId(methodId)),
                               spy::Text(somStringFromId(descriptor))});
    somMethodPtr stub = ApplyStubFor(somSelf, methodId);
    // The default SOMError ends the process, so this return matters only under a replaced hook
    // that comes back; the call is then dropped.
    if (!stub)
        return;
    va_list ap;
    va_start(ap, descriptor);
    // Stubs are stored as plain somMethodPtr, so the cast must restore the signature the stub was
    // written with.
    reinterpret_cast<somApplyStubV>(stub)(somSelf, methodId, descriptor, ap);
    va_end(ap);
}

ULONG somDispatchL(SOMObject *somSelf, somId methodId, somId descriptor, ...)
{
    spy::Note("somDispatchL", {spy::V(somSelf), spy::Text(somStringFromId(methodId)),
                               spy::Text(somStringFromId(descriptor))});
    somMethodPtr stub = ApplyStubFor(somSelf, methodId);
    if (!stub)
        return 0;
    va_list ap;
    va_start(ap, descriptor);
    // The result is held so that va_end runs before the return.
    ULONG result = reinterpret_cast<somApplyStubL>(stub)(somSelf, methodId, descriptor, ap);
    va_end(ap);
    return result;
}

} // namespace som
