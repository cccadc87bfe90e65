// folder NAME: a new folder on the desktop, or with --delete an empty one removed.
#include <algorithm>
#include <iostream>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "folder_places.h"
#include "outcome.h"
#include "shell/setup_string.h"

namespace desktop {
namespace {

int Delete(Session &session, const std::string &name)
{
    if (name == kDesktopFolder)
        return Failure("the folder " + Quoted(name) + " is the desktop itself; it stays");
    if (!session.Store().HasFolder(name))
        return Failure("no folder " + Quoted(name) + " on this desktop");
    auto objects = shell::ListObjects();
    auto inside =
        std::count_if(objects.begin(), objects.end(),
                      [&](const shell::ObjectRecord &record) { return record.folder == name; });
    if (inside > 0)
        return Failure("the folder " + Quoted(name) + " holds " + std::to_string(inside) +
                       (inside == 1 ? " object; move or delete it first"
                                    : " objects; move or delete them first"));
    std::string error;
    if (!session.Store().DeleteFolder(name, error))
        return Failure(error);
    ForgetFolderPlace(name);
    session.Windows().Close(name);
    std::cout << "Deleted the folder " << Quoted(name) << "\n";
    return kExitOk;
}

int RunFolder(Session &session, const ParsedCommand &command)
{
    const std::string &name = command.arguments[0];
    if (command.Has("--delete"))
        return Delete(session, name);
    if (std::string problem = shell::TitleProblem(name, "a folder's name"); !problem.empty())
        return UsageError(problem, "folder");
    if (session.Store().HasFolder(name))
        return Failure("a folder " + Quoted(name) + " exists already");
    if (shell::FindObject(name))
        return Failure("an object " + Quoted(name) +
                       " exists already; an object and a folder cannot share a name");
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
