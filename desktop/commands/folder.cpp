// folder NAME: a new folder on the desktop, or with --delete an empty one removed.
#include <iostream>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "outcome.h"

namespace desktop {
namespace {

// Handles the --delete form. DeleteEmptyFolder hands back a message only when it fails, for
// instance when the folder still holds objects.
int Delete(Session &session, const std::string &name)
{
    if (auto failed = DeleteEmptyFolder(session, name))
        return Failure(*failed);
    std::cout << "Deleted the folder " << Quoted(name) << "\n";
    return kExitOk;
}

// One command serves both forms, and NAME is the folder to make or to delete depending on the
// flag.
int RunFolder(Session &session, const ParsedCommand &command)
{
    const std::string &name = command.arguments[0];
    if (command.Has("--delete"))
        return Delete(session, name);
    // A value here is a refusal, reported under the command's name through Refused, whereas the
    // delete form has a plain message for Failure.
    if (auto refused = MakeFolder(session, name))
        return Refused(*refused, "folder");
    std::cout << "Made the folder " << Quoted(name) << "\n";
    return kExitOk;
}

} // namespace

const Command &FolderCommand()
{
    // The empty value name marks --delete as a bare flag, tested with Has. Both forms run under
    // the write lock.
    static const Command command{
        .syntax = {.name = "folder",
                   .arguments = {"NAME"},
                   .options = {{"--delete", "", "delete the folder NAME, which must be empty"}},
                   .summary = "Makes a new folder, or deletes an empty one.",
                   .details = "No object and no other folder may have NAME; a name is not empty "
                              "or blank and holds no control characters. The folder \"Desktop\" "
                              "cannot be deleted."},
        .writes = true,
        .run = RunFolder};
    return command;
}

} // namespace desktop
