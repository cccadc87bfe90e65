// rename OBJECT TITLE: gives an object another title, which no other object and no folder has.
#include <iostream>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "outcome.h"

namespace desktop {
namespace {

int RunRename(Session &session, const ParsedCommand &command)
{
    std::string title = command.arguments[1];
    std::string error;
    // The object is looked up by its present title first; the id found here is then passed to the
    // check of the new title.
    auto record = StoredObject(command.arguments[0], error);
    if (!record)
        return Failure(error);
    // Zero lets the rename go on; another value is the exit code to end with. This runs before the
    // object is made, so a refused title leaves it untouched.
    if (int refused = RefuseName(session, title, record->id, "rename"))
        return refused;
    WPObject *obj = session.FreshObject(*record, error);
    if (!obj)
        return Failure(error);
    // The order matters: the save is tried only once the object has taken the title, so a title it
    // refuses is not stored.
    if (!WPObject_wpSetTitle(obj, title.data()) || !shell::SaveObject(obj, &error))
        return Failure("cannot rename " + Quoted(record->title) + ": " + error);
    std::cout << "Renamed " << Quoted(record->title) << " to " << Quoted(title) << "\n";
    return kExitOk;
}

} // namespace

const Command &RenameCommand()
{
    static const Command command{
        .syntax = {.name = "rename",
                   .arguments = {"OBJECT", "TITLE"},
                   .summary = "Gives an object another title.",
                   .details = "No other object and no folder may have TITLE; a title is not empty "
                              "or blank and holds no control characters."},
        .writes = true,
        .run = RunRename};
    return command;
}

} // namespace desktop
