// create CLASS TITLE: a new object in a folder, set up with a setup string.
#include <iostream>

#include "class_loading.h"
#include "closest_names.h"
#include "commands/command_support.h"
#include "commands/commands.h"
#include "desktop_windows.h"
#include "object_options.h"
#include "outcome.h"

namespace desktop
{
namespace
{

int Run(Session &session, const ParsedCommand &command)
{
    const std::string &className = command.arguments[0];
    const std::string &title = command.arguments[1];
    std::string folder = command.Option("--in").value_or(kDesktopFolder);
    std::string setup = command.Option("--setup").value_or("");
    if (title.empty())
        return UsageError("an object needs a title", "create");
    if (!session.Store().HasFolder(folder))
        return Failure("no folder " + Quoted(folder) + " on this desktop" +
                       DidYouMean(folder, session.Store().Folders()));
    if (shell::FindObject(title))
        return Failure("an object " + Quoted(title) + " exists already");
    std::string error;
    SOMClass *cls = LoadClass(className, error);
    if (!cls)
        return Failure(error);
    WPObject *obj = shell::CreateObject(cls, title.c_str(), setup.c_str(), folder.c_str(), &error);
    if (!obj)
        return Failure("cannot create " + Quoted(title) + ": " + error);
    session.Adopt(obj);
    std::cout << "Created " << Quoted(title) << " (" << text::Printable(className)
              << ") in the folder " << Quoted(folder) << "\n";
    for (const std::string &line : DescribeOptions(obj))
        std::cout << "  " << line << "\n";
    return kExitOk;
}

} // namespace

const Command &CreateCommand()
{
    static const Command command{
        .syntax =
            {.name = "create",
             .arguments = {"CLASS", "TITLE"},
             .options = {{"--in", "FOLDER", "the folder to put it in (default \"Desktop\")"},
                         {"--setup", "STRING",
                          "its setup string, e.g. \"EXENAME=/usr/bin/touch;PARAMETERS=/tmp/x\""}},
             .summary = "Creates an object and stores it.",
             .details = "The object, of the class CLASS, is titled TITLE, which no other "
                        "object may have.\nA program object's setup string names its program "
                        "(EXENAME), the program's\nparameters (PARAMETERS) and working directory "
                        "(STARTUPDIR), as KEY=value;..."},
        .writes = true,
        .run = Run};
    return command;
}

} // namespace desktop
