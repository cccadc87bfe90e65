// The changes a person makes to the desktop's objects and folders, by a command or on the
// screen: each checked and carried out the same way, under the write lock the caller holds, with
// what went wrong as a value for the caller to tell.
#pragma once

#include <optional>
#include <string>

#include "session.h"
#include "shell/shell_host.h"

namespace desktop {

// Why a change is refused: a usage error (what was asked for can never be had: a blank title, a
// setup string of the wrong form) or a failure (the desktop as it is now does not allow it).
struct Refusal {
    std::string message;
    bool usage = false;
};

// Why `name` cannot be the title of the object `self` (0: a new object) or the name of a new
// folder: it is empty, blank or holds control characters, or another object or a folder has it
// (an object and a folder never share a name).
std::optional<Refusal> NameRefusal(Session &session, const std::string &name, shell::ObjectId self);
// Why objects of `cls` cannot take the setup string, or its TITLE cannot be the title of `self`.
std::optional<Refusal> SetupRefusal(Session &session, SOMClass *cls, const std::string &setup,
                                    shell::ObjectId self);

// A new stored object of the class `className`, titled `title`, in `folder`, set up with `setup`;
// the session keeps it live. Null, with `why`, when it is refused or cannot be made.
WPObject *CreateStoredObject(Session &session, const std::string &className,
                             const std::string &title, const std::string &folder,
                             const std::string &setup, Refusal &why);
// A new stored object with the settings of the stored object `record` stands for, in its folder,
// titled `title`; the session keeps it live. Null, with `why`, as CreateStoredObject.
WPObject *CopyStoredObject(Session &session, const shell::ObjectRecord &record,
                           const std::string &title, Refusal &why);
// Deletes the stored object `record` stands for with its stored state; a live copy is released
// first, which closes its views. Nothing when it is deleted, else why not.
std::optional<std::string> DeleteStoredObject(Session &session, const shell::ObjectRecord &record);

// A new, empty folder.
std::optional<Refusal> MakeFolder(Session &session, const std::string &name);
// Deletes an empty folder, other than the desktop; its window closes.
std::optional<std::string> DeleteEmptyFolder(Session &session, const std::string &name);

// A title no object and no folder has: `base`, else "base (2)", "base (3)" and on, the way a
// person tells copies apart. A number already there goes on from it: a copy of "Clock (2)" is
// "Clock (3)".
std::string FreeTitle(Session &session, const std::string &base);

} // namespace desktop
