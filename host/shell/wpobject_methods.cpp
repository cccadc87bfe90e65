// WPObject: every desktop object's life, stored state, memory and title.
#include <cstdlib>
#include <cstring>

#include "shell/setup_string.h"
#include "shell/shell_methods.h"
#include "shell/som_access.h"
#include "spy/spy.h"

namespace shell {
namespace {

// Gives each desktop object a heap-allocated ObjectState and builds the storage, memory and title
// methods on it. The object's instance data holds only the pointer: wpInitData fills it,
// wpUnInitData deletes the state and clears it, and the methods between them reach it through
// StateOf and fail when it is null. Saved longs and strings share one map, keyed by class name and
// key number. The wpobject_ functions report their calls to spy, and where they ask
// spy::ShouldFail, a failure can be forced on them.
ObjectState **StateSlot(WPObject *obj)
{
    return InstanceData<ObjectState *>(obj, WPObjectCClassData.instanceDataToken);
}

} // namespace

ObjectState *StateOf(WPObject *obj)
{
    return obj ? *StateSlot(obj) : nullptr;
}

// Must run before any other method that needs the state, and once per object, since it overwrites
// the pointer without looking at the old value.
void wpobject_wpInitData(WPObject *somSelf)
{
    spy::Note("wpInitData", {spy::V(somSelf)});
    *StateSlot(somSelf) = new ObjectState;
}

void wpobject_wpUnInitData(WPObject *somSelf)
{
    spy::Note("wpUnInitData", {spy::V(somSelf)});
    ObjectState *state = StateOf(somSelf);
    // A null object or one already torn down stops here, so a repeated call does nothing.
    if (!state)
        return;
    // Blocks a class library did not give back are released with the object.
    for (void *block : state->blocks)
        std::free(block);
    // The state holds the blocks as raw pointers, so deleting it would not free them; the loop has
    // to come first.
    delete state;
    *StateSlot(somSelf) = nullptr;
}

// Writes nothing itself: wpSaveLong and wpSaveString have already put their values in the state's
// map. The result only tells whether the object has a state.
BOOL wpobject_wpSaveState(WPObject *somSelf)
{
    BOOL ok = StateOf(somSelf) != nullptr && !spy::ShouldFail("wpSaveState");
    return spy::Ret("wpSaveState", ok, {spy::V(somSelf)});
}

BOOL wpobject_wpRestoreState(WPObject *somSelf, ULONG ulReserved)
{
    BOOL ok = StateOf(somSelf) != nullptr && !spy::ShouldFail("wpRestoreState");
    return spy::Ret("wpRestoreState", ok, {spy::V(somSelf), spy::V(ulReserved)});
}

BOOL wpobject_wpSetup(WPObject *somSelf, PSZ pszSetupString)
{
    auto values = ParseSetupString(pszSetupString);
    ObjectState *state = StateOf(somSelf);
    if (values && state) {
        // TITLE is the one key read here. Without it the title stays as it was and the call still
        // succeeds.
        if (auto it = values->find("TITLE"); it != values->end())
            state->title = it->second;
    }
    return spy::Ret("wpSetup", BOOL{values && state}, {spy::V(somSelf), spy::Text(pszSetupString)});
}

BOOL wpobject_wpSaveLong(WPObject *somSelf, PSZ pszClass, ULONG ulKey, ULONG ulValue)
{
    ObjectState *state = StateOf(somSelf);
    BOOL ok = state && pszClass && !spy::ShouldFail("wpSaveLong");
    // The value is kept as its raw bytes. The length is passed explicitly because those bytes may
    // be zero, as some are for the value 1, and would otherwise end the string early.
    if (ok)
        state->saved[{pszClass, ulKey}] =
            std::string(reinterpret_cast<const char *>(&ulValue), sizeof ulValue);
    return spy::Ret("wpSaveLong", ok,
                    {spy::V(somSelf), spy::Text(pszClass), spy::V(ulKey), spy::V(ulValue)});
}

BOOL wpobject_wpRestoreLong(WPObject *somSelf, PSZ pszClass, ULONG ulKey, PULONG pulValue)
{
    ObjectState *state = StateOf(somSelf);
    BOOL ok = FALSE;
    if (state && pszClass && pulValue) {
        auto it = state->saved.find({pszClass, ulKey});
        // Longs and strings share the map, so an entry whose size differs from a ULONG is refused
        // and *pulValue is left untouched.
        if (it != state->saved.end() && it->second.size() == sizeof(ULONG)) {
            std::memcpy(pulValue, it->second.data(), sizeof(ULONG));
            ok = TRUE;
        }
    }
    return spy::Ret("wpRestoreLong", ok, {spy::V(somSelf), spy::Text(pszClass), spy::V(ulKey)});
}

BOOL wpobject_wpSaveString(WPObject *somSelf, PSZ pszClass, ULONG ulKey, PSZ pszValue)
{
    ObjectState *state = StateOf(somSelf);
    // An empty string is a valid value; only a null pointer is refused.
    BOOL ok = state && pszClass && pszValue;
    if (ok)
        state->saved[{pszClass, ulKey}] = pszValue;
    return spy::Ret("wpSaveString", ok,
                    {spy::V(somSelf), spy::Text(pszClass), spy::V(ulKey), spy::Text(pszValue)});
}

// Copies the string with its terminator when it fits in *pcbValue bytes; with a null buffer,
// reports the size it needs.
BOOL wpobject_wpRestoreString(WPObject *somSelf, PSZ pszClass, ULONG ulKey, PSZ pszValue,
                              PULONG pcbValue)
{
    ObjectState *state = StateOf(somSelf);
    BOOL ok = FALSE;
    if (state && pszClass && pcbValue) {
        auto it = state->saved.find({pszClass, ulKey});
        if (it != state->saved.end()) {
            // The stored text "abc" needs 4 bytes. A null buffer gets TRUE and 4 in *pcbValue; a
            // buffer of 3 gets FALSE, with nothing copied and *pcbValue still 3.
            ULONG needed = static_cast<ULONG>(it->second.size() + 1);
            if (!pszValue) {
                *pcbValue = needed;
                ok = TRUE;
            } else if (needed <= *pcbValue) {
                std::memcpy(pszValue, it->second.c_str(), needed);
                *pcbValue = needed;
                ok = TRUE;
            }
        }
    }
    return spy::Ret("wpRestoreString", ok, {spy::V(somSelf), spy::Text(pszClass), spy::V(ulKey)});
}

PBYTE wpobject_wpAllocMem(WPObject *somSelf, ULONG cbBytes, PULONG prc)
{
    ObjectState *state = StateOf(somSelf);
    PBYTE block = nullptr;
    // A request for zero bytes fails here, because malloc(0) may return either null or a pointer.
    if (state && cbBytes && !spy::ShouldFail("wpAllocMem")) {
        block = static_cast<PBYTE>(std::malloc(cbBytes));
        if (block)
            state->blocks.insert(block);
    }
    if (prc)
        *prc = block ? 0 : 8; // 8: not enough memory
    return spy::Ret("wpAllocMem", block, {spy::V(somSelf), spy::V(cbBytes), spy::V(prc)});
}

BOOL wpobject_wpFreeMem(WPObject *somSelf, PBYTE pByte)
{
    ObjectState *state = StateOf(somSelf);
    // Erasing yields 1 only for a block this object allocated and has not yet freed. Null, another
    // object's block or a second free therefore returns FALSE and never reaches std::free.
    BOOL ok = state && state->blocks.erase(pByte) == 1;
    if (ok)
        std::free(pByte);
    return spy::Ret("wpFreeMem", ok, {spy::V(somSelf), spy::V(pByte)});
}

BOOL wpobject_wpSetTitle(WPObject *somSelf, PSZ pszTitle)
{
    ObjectState *state = StateOf(somSelf);
    if (state && pszTitle)
        state->title = pszTitle;
    return spy::Ret("wpSetTitle", BOOL{state && pszTitle}, {spy::V(somSelf), spy::Text(pszTitle)});
}

// Returns a pointer into the object's own string, not a copy. The caller must not free it, and it
// holds only until the title changes or the object is uninitialised.
PSZ wpobject_wpQueryTitle(WPObject *somSelf)
{
    ObjectState *state = StateOf(somSelf);
    return spy::Ret("wpQueryTitle", state ? state->title.data() : nullptr, {spy::V(somSelf)});
}

} // namespace shell
