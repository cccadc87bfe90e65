// What several commands share: finding a stored object by its title, option values, the checks
// of names and setup strings, and text from users quoted for printing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/printable_text.h"
#include "desktop_changes.h"
#include "session.h"
#include "shell/shell_host.h"

namespace desktop {

// The stored object with this title; nothing, with `error` set, when there is none (naming the
// closest titles there are).
std::optional<shell::ObjectRecord> StoredObject(const std::string &title, std::string &error);
// The titles of the stored objects.
std::vector<std::string> ObjectTitles();

// "on" or "off".
std::optional<bool> OnOff(std::string_view value);

// Prints the refusal: a usage error of `command`, or a failure; its exit code.
int Refused(const Refusal &refusal, std::string_view command);

// Refuses `name` as the title of the object `self` (0: a new object) or as the name of a new
// folder: an empty, blank or control-character name is a usage error of `command`; a name that
// another object or a folder has is a failure, as an object and a folder never share a name.
// kExitOk when the name can be had; otherwise the error is printed and its exit code answered.
int RefuseName(Session &session, const std::string &name, shell::ObjectId self,
               std::string_view command);

// Refuses a setup string that objects of `cls` cannot take, with the reason and the accepted
// form (a usage error of `command`), and one whose TITLE cannot be the title of `self`, as
// RefuseName. kExitOk when the object can be given the string.
int RefuseSetup(Session &session, SOMClass *cls, const std::string &setup, shell::ObjectId self,
                std::string_view command);

using text::Quoted;

} // namespace desktop
