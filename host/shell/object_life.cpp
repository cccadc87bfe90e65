// The life of desktop objects as the shell leads it: creation, saving, restoring and release,
// each step an object method called by offset resolution so that a class library's overrides
// run; and the life of classes (wpclsInitData once, wpclsUnInitData).
#include <set>

#include "base/printable_text.h"
#include "shell/setup_string.h"
#include "shell/shell_host.h"
#include "shell/shell_methods.h"
#include "shell/som_access.h"
#include "shell/views.h"

namespace shell {
namespace {

// The shell's state for the whole process. The store is empty until SetObjectStore succeeds;
// transient objects can live without one.
struct Desktop {
    std::optional<ObjectStore> store;
    std::set<WPObject *> objects; // live objects the shell created or restored
    std::set<SOMClass *> initialisedClasses;
};

Desktop &TheDesktop()
{
    static Desktop desktop;
    return desktop;
}

// `error` may be null. Callers that return nullptr name T themselves, as it would otherwise be
// deduced as nullptr_t.
template <typename T> T Fail(std::string *error, std::string why, T result)
{
    if (error)
        *error = std::move(why);
    return result;
}

// The parent class, or null for the root class, which is what ends the walk in DerivesFrom.
SOMClass *ParentOf(SOMClass *cls)
{
    return MethodOf<somTD_SOMClass_somGetParent>(cls->mtab, SOMClassClassData.somGetParent)(cls);
}

// A class object of `ancestor` or of a class derived from it.
bool DerivesFrom(SOMClass *cls, SOMClass *ancestor)
{
    if (!cls || !ancestor)
        return false;
    // A pointer to an ordinary object must be turned away here: ParentOf calls a method that class
    // objects alone have.
    auto isA = MethodOf<somTD_SOMObject_somIsA>(cls->mtab, SOMObjectClassData.somIsA);
    if (!isA(cls, SOMClassClassData.classObject))
        return false;
    // The walk begins at cls itself, so a class counts as derived from itself.
    for (SOMClass *c = cls; c; c = ParentOf(c))
        if (c == ancestor)
            return true;
    return false;
}

bool IsObjectClass(SOMClass *cls)
{
    return DerivesFrom(cls, WPObjectClassData.classObject);
}

std::string NameOf(SOMClass *cls)
{
    return MethodOf<somTD_SOMClass_somGetName>(cls->mtab, SOMClassClassData.somGetName)(cls);
}

// Looks the pointer up without following it, so a released object may be asked about, as long as
// its address has not gone to a new one.
bool IsLive(WPObject *obj)
{
    return obj && TheDesktop().objects.count(obj) == 1;
}

// somNew and wpInitData; the object then has its shell state.
WPObject *NewObject(SOMClass *cls)
{
    // The class is initialised before its first instance exists, so wpInitData can count on what
    // wpclsInitData set up.
    InitClass(cls);
    WPObject *obj = SOMClass_somNew(cls);
    if (!obj)
        return nullptr;
    WPObject_wpInitData(obj);
    if (!StateOf(obj)) {
        // A class whose wpInitData never reached WPObject's: the shell cannot keep the object.
        WPObject_wpUnInitData(obj);
        // Undone by hand: the object is not in the live set yet, so ReleaseObject would refuse it.
        SOMObject_somFree(obj);
        return nullptr;
    }
    TheDesktop().objects.insert(obj);
    return obj;
}

} // namespace

bool SetObjectStore(const char *path, std::string *error)
{
    // Opened into a local first, so that a failure leaves the present store in use. A null path
    // skips the opening, and the empty value then drops the present store.
    std::optional<ObjectStore> store;
    if (path) {
        store = ObjectStore::Open(path, error);
        if (!store)
            return false;
    }
    TheDesktop().store = std::move(store);
    return true;
}

// Takes over a connection that is already open, even when this fails. The path is still needed, as
// it begins the store's error messages.
bool SetObjectStore(const char *path, db::Connection conn, std::string *error)
{
    if (!path)
        return Fail(error, "no file is named for the object store", false);
    auto store = ObjectStore::Open(path, std::move(conn), error);
    if (!store)
        return false;
    TheDesktop().store = std::move(store);
    return true;
}

// The caller must already hold a write transaction on the store's connection, and must commit it:
// RebuildTables refuses to run without one and does not commit.
bool RebuildObjectTables(std::string *error)
{
    auto &store = TheDesktop().store;
    if (!store)
        return Fail(error, "no object store is set", false);
    return store->RebuildTables(error);
}

// True for a class of desktop objects, whether or not this call was the one to initialise it.
bool InitClass(SOMClass *cls)
{
    if (!IsObjectClass(cls))
        return false;
    // Entered in the set before the call, so an InitClass made from within wpclsInitData does not
    // run it again.
    if (TheDesktop().initialisedClasses.insert(cls).second)
        M_WPObject_wpclsInitData(cls);
    return true;
}

// False when the class is not initialised at the moment. Once erased it may be initialised anew,
// and wpclsInitData then runs again.
bool UnInitClass(SOMClass *cls)
{
    if (TheDesktop().initialisedClasses.erase(cls) == 0)
        return false;
    M_WPObject_wpclsUnInitData(cls);
    return true;
}

// Builds the object in memory, applies the setup string, then stores it. A refusal at either later
// step releases the object, so the caller gets one that is live and stored, or null. ReleaseObject
// ends its life.
WPObject *CreateObject(SOMClass *cls, const char *title, const char *setup, const char *folder,
                       std::string *error)
{
    if (!IsObjectClass(cls))
        return Fail<WPObject *>(error, "not a class of desktop objects", nullptr);
    if (!title || !folder)
        return Fail<WPObject *>(error, "an object needs a title and a folder", nullptr);
    if (std::string problem = TitleProblem(title); !problem.empty())
        return Fail<WPObject *>(error, problem, nullptr);
    // Asked before anything is created, so no class code runs for an object that could not be
    // stored.
    if (!TheDesktop().store)
        return Fail<WPObject *>(error, "no object store is set", nullptr);
    WPObject *obj = NewObject(cls);
    if (!obj)
        return Fail<WPObject *>(error, "cannot create an object of class " + NameOf(cls), nullptr);
    ObjectState *state = StateOf(obj);
    // Filled in before wpSetup, so that an override already finds the object's class, title and
    // folder.
    state->className = NameOf(cls);
    state->title = title;
    state->folder = folder;
    // wpSetup takes a writable string, so it gets a copy and the caller's text stays as it was. A
    // null setup still leads to the call, with an empty string.
    std::string setupString = setup ? setup : "";
    if (!WPObject_wpSetup(obj, setupString.data())) {
        ReleaseObject(obj);
        return Fail<WPObject *>(error, "setup string refused: " + text::Quoted(setupString),
                                nullptr);
    }
    if (!SaveObject(obj, error)) {
        ReleaseObject(obj);
        return nullptr;
    }
    return obj;
}

// Needs neither store nor folder and runs no wpSetup. The transient mark makes SaveObject refuse
// the object, so it never gets an id from the store.
WPObject *CreateTransientObject(SOMClass *cls, const char *title, std::string *error)
{
    if (!IsObjectClass(cls))
        return Fail<WPObject *>(error, "not a class of desktop objects", nullptr);
    WPObject *obj = NewObject(cls);
    if (!obj)
        return Fail<WPObject *>(error, "cannot create an object of class " + NameOf(cls), nullptr);
    ObjectState *state = StateOf(obj);
    state->className = NameOf(cls);
    state->title = title ? title : "";
    state->transient = true;
    return obj;
}

// A class derived from WPProgram yields TITLE, EXENAME, PARAMETERS and STARTUPDIR; another desktop
// class yields TITLE alone, and anything else an empty list. The views point at literals, so they
// stay valid.
std::vector<std::string_view> SetupKeysOf(SOMClass *cls)
{
    if (!IsObjectClass(cls))
        return {};
    std::vector<std::string_view> keys{"TITLE"};
    if (DerivesFrom(cls, WPProgramClassData.classObject))
        keys.insert(keys.end(), {"EXENAME", "PARAMETERS", "STARTUPDIR"});
    return keys;
}

// Changes the folder in memory; the store learns of it at the next SaveObject.
bool SetObjectFolder(WPObject *obj, const std::string &folder)
{
    if (!IsLive(obj))
        return false;
    StateOf(obj)->folder = folder;
    return true;
}

bool SaveObject(WPObject *obj, std::string *error)
{
    if (!IsLive(obj))
        return Fail(error, "not a desktop object", false);
    Desktop &desktop = TheDesktop();
    if (!desktop.store)
        return Fail(error, "no object store is set", false);
    if (StateOf(obj)->transient)
        return Fail(error, "the object is not one to be stored", false);
    if (!WPObject_wpSaveState(obj))
        return Fail(error, "the object did not save its state", false);
    // Read after wpSaveState, so that whatever an override changed there is in the record. The 0
    // for a new object is a filler that Add does not read.
    ObjectState *state = StateOf(obj);
    ObjectRecord record{state->id.value_or(0), state->className, state->title, state->folder};
    // Whether the object is new is kept apart from its id: a stored id may be any number, 0 too.
    if (state->id)
        return desktop.store->Save(record, state->saved, error);
    // When Add fails the id stays empty, so a later SaveObject tries again to add the object as
    // new.
    state->id = desktop.store->Add(record, state->saved, error);
    return state->id.has_value();
}

// Copies what is stored, not the unsaved changes of a live object. The copy carries the original's
// id while it is restored; it must lose that id before SaveObject, which would otherwise write
// over the original's row.
WPObject *CopyObject(ObjectId id, const char *title, std::string *error)
{
    Desktop &desktop = TheDesktop();
    if (!desktop.store)
        return Fail<WPObject *>(error, "no object store is set", nullptr);
    if (!title)
        return Fail<WPObject *>(error, "a copy needs a title", nullptr);
    if (std::string problem = TitleProblem(title); !problem.empty())
        return Fail<WPObject *>(error, problem, nullptr);
    auto stored = desktop.store->Load(id);
    if (!stored)
        return Fail<WPObject *>(error, "no object " + std::to_string(id) + " is stored", nullptr);
    stored->first.title = title;
    WPObject *obj = RestoreObject(stored->first, std::move(stored->second), error);
    if (!obj)
        return nullptr;
    StateOf(obj)->id.reset(); // saved as a new object
    if (!SaveObject(obj, error)) {
        ReleaseObject(obj);
        return nullptr;
    }
    return obj;
}

// Does not look for a live object with this id: two calls give two separate objects on the same
// row.
WPObject *RestoreObject(ObjectId id, std::string *error)
{
    Desktop &desktop = TheDesktop();
    if (!desktop.store)
        return Fail<WPObject *>(error, "no object store is set", nullptr);
    auto stored = desktop.store->Load(id);
    if (!stored)
        return Fail<WPObject *>(error, "no object " + std::to_string(id) + " is stored", nullptr);
    return RestoreObject(stored->first, std::move(stored->second), error);
}

// Works from the record and values given, so it needs no store of its own. The result is live, and
// a failure after its creation releases it again.
WPObject *RestoreObject(const ObjectRecord &record, SavedValues values, std::string *error)
{
    if (!SOMClassMgrObject)
        return Fail<WPObject *>(error, "the object runtime is not started", nullptr);
    SOMClass *cls = SOMClassMgr_somFindClass(SOMClassMgrObject,
                                             somIdFromString(record.className.c_str()), 0, 0);
    // IsObjectClass takes null, so a class that was not found and one that is not for desktop
    // objects end in the same error.
    if (!IsObjectClass(cls))
        return Fail<WPObject *>(
            error, "class " + text::Printable(record.className) + " is not available", nullptr);
    WPObject *obj = NewObject(cls);
    if (!obj)
        return Fail<WPObject *>(error, "cannot create an object of class " + record.className,
                                nullptr);
    ObjectState *state = StateOf(obj);
    state->id = record.id;
    state->className = record.className;
    state->title = record.title;
    state->folder = record.folder;
    // The values must be in place before wpRestoreState, which is where the object takes its state
    // from them.
    state->saved = std::move(values);
    if (!WPObject_wpRestoreState(obj, 0)) {
        ReleaseObject(obj);
        return Fail<WPObject *>(
            error, "object " + std::to_string(record.id) + " refused its stored state", nullptr);
    }
    return obj;
}

// Brings a live object up to date with its row, dropping changes not yet saved. If wpRestoreState
// refuses, the object stays live with the new title, folder and values already in place.
bool RereadObject(WPObject *obj, std::string *error)
{
    if (!IsLive(obj))
        return Fail(error, "not a desktop object", false);
    Desktop &desktop = TheDesktop();
    if (!desktop.store)
        return Fail(error, "no object store is set", false);
    ObjectState *state = StateOf(obj);
    auto stored = state->id ? desktop.store->Load(*state->id) : std::nullopt;
    // An object without an id and a row now of another class go the same way as a row that is
    // gone.
    if (!stored || stored->first.className != state->className)
        return Fail(error, text::Quoted(state->title) + " was deleted", false);
    state->title = stored->first.title;
    state->folder = stored->first.folder;
    state->saved = std::move(stored->second);
    if (!WPObject_wpRestoreState(obj, 0))
        return Fail(error, text::Quoted(state->title) + " refused its stored state", false);
    return true;
}

// Ends the object in memory and leaves its stored row alone. A second call for the same pointer
// finds it no longer live and returns false.
bool ReleaseObject(WPObject *obj)
{
    if (!IsLive(obj))
        return false;
    // Its windows go first: the pages hear WM_CLOSE while the object is still whole.
    CloseViewsOf(obj);
    // Out of the live set before wpUnInitData, so that a call made from an override, such as
    // ReleaseObject or SaveObject, is refused instead of working on a half-released object.
    TheDesktop().objects.erase(obj);
    WPObject_wpUnInitData(obj);
    SOMObject_somFree(obj);
    return true;
}

// An empty list may also mean that no store is set; FoldersOfObjects tells the two apart.
std::vector<ObjectRecord> ListObjects()
{
    Desktop &desktop = TheDesktop();
    return desktop.store ? desktop.store->List() : std::vector<ObjectRecord>();
}

// True with no call made when the folder is empty. A failed read returns false, perhaps after some
// objects were already handed over. The values are cleared for the next object, so `each` must
// copy or move out what it keeps.
bool ForEachObjectIn(const std::string &folder,
                     const std::function<void(const ObjectRecord &, SavedValues &)> &each)
{
    Desktop &desktop = TheDesktop();
    return desktop.store && desktop.store->ForEachIn(folder, each);
}

std::optional<std::vector<std::string>> FoldersOfObjects()
{
    Desktop &desktop = TheDesktop();
    return desktop.store ? desktop.store->Folders() : std::nullopt;
}

// When several objects bear the title, the one with the lowest id is found.
std::optional<ObjectRecord> FindObject(const std::string &title)
{
    Desktop &desktop = TheDesktop();
    return desktop.store ? desktop.store->FindByTitle(title) : std::nullopt;
}

// Loads the stored values along with the record and drops them.
std::optional<ObjectRecord> FindObject(ObjectId id)
{
    Desktop &desktop = TheDesktop();
    auto stored = desktop.store ? desktop.store->Load(id) : std::nullopt;
    return stored ? std::optional<ObjectRecord>(stored->first) : std::nullopt;
}

// Removes the row and leaves a live object with that id in memory; its next SaveObject then fails,
// as there is no row to update. False too when no such row exists.
bool DeleteObject(ObjectId id)
{
    Desktop &desktop = TheDesktop();
    return desktop.store && desktop.store->Delete(id);
}

// 0 stands for an object that is not live or not yet stored, but may also be a real id.
ObjectId IdOf(WPObject *obj)
{
    return IsLive(obj) ? StateOf(obj)->id.value_or(0) : 0;
}

// Counts blocks not yet freed. Ask before ReleaseObject: afterwards the answer is 0 whatever was
// left.
std::size_t MemoryBlocksOf(WPObject *obj)
{
    return IsLive(obj) ? StateOf(obj)->blocks.size() : 0;
}

} // namespace shell
