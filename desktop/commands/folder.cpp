// folder NAME: a new folder on the desktop.
#include <iostream>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "outcome.h"

namespace desktop
{
namespace
{

int Run(Session &session, const ParsedCommand &command)
{
    const std::string &name = command.arguments[0];
    if (name.empty())
        return UsageError("a folder needs a name", "folder");
    if (session.Store().HasFolder(name))
        return Failure("a folder " + Quoted(name) + " exists already");
    std::string error;
    if (!session.Store().AddFolder(name, error))
        return Failure(error);
    std::cout << "Made the folder " << Quoted(name) << "\n";
    return kExitOk;
}

} // namespace

const Command &FolderCommand()
{
    static const Command command{
        .syntax = {.name = "folder", .arguments = {"NAME"}, .summary = "Makes a new folder."},
        .writes = true,
        .run = Run};
    return command;
}

} // namespace desktop
