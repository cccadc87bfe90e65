// What the shell keeps for each object: its title, its stored state and the memory it handed
// out. WPObject's instance data is a pointer to it.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "shell/object_store.h"
#include "shell/wpobject.h"

namespace shell {

struct ObjectState {
    std::optional<ObjectId> id; // none until the object is first stored
    bool transient = false;     // never to be stored
    std::string className;
    std::string title;
    std::string folder;
    // The object's stored state: values saved under a class-name string and a key number.
    // Restoring fills it from the store; saving writes it there.
    SavedValues saved;
    std::set<void *> blocks; // from wpAllocMem, not yet freed
};

// The state of a WPObject (or of an object of a derived class); null before wpInitData.
ObjectState *StateOf(WPObject *obj);

// WPProgram's instance data: the program it starts.
struct ProgramDetails {
    std::string program;
    std::string parameters;
    std::string startupDir;
};
ProgramDetails *ProgramOf(WPProgram *obj);

} // namespace shell
