// delete OBJECT: removes an object and its stored state from the desktop.
#include <iostream>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "outcome.h"

namespace desktop {
namespace {

// Finds the stored record by title first, then deletes by that record; an unknown title ends here
// with the lookup's error and nothing changed.
int RunDelete(Session &session, const ParsedCommand &command)
{
    std::string error;
    auto record = StoredObject(command.arguments[0], error);
    if (!record)
        return Failure(error);
    // The result is inverted: a value is the failure message, and an empty result means success.
    if (auto failed = DeleteStoredObject(session, *record))
        return Failure(*failed);
    std::cout << "Deleted " << Quoted(record->title) << "\n";
    return kExitOk;
}

} // namespace

const Command &DeleteCommand()
{
    // The write lock spans both lookup and deletion, so the record cannot go stale between them
    // through another writing command.
    static const Command command{
        .syntax = {.name = "delete",
                   .arguments = {"OBJECT"},
                   .summary = "Deletes an object with everything stored of it."},
        .writes = true,
        .run = RunDelete};
    return command;
}

} // namespace desktop
