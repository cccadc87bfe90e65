// create CLASS TITLE: a new object in a folder, set up with a setup string.
#include <iostream>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "desktop_windows.h"
#include "object_options.h"
#include "outcome.h"

namespace desktop {
namespace {

// Reads arguments[0] and arguments[1] unchecked, so the parser must have supplied both CLASS and
// TITLE before this runs.
int RunCreate(Session &session, const ParsedCommand &command)
{
    const std::string &className = command.arguments[0];
    const std::string &title = command.arguments[1];
    // Without --in the object goes to kDesktopFolder; whether the folder exists is not checked
    // here but left to the creation below.
    std::string folder = command.Option("--in").value_or(kDesktopFolder);
    std::string setup = command.Option("--setup").value_or("");
    Refusal why;
    // A null result means nothing was created and why holds the reason, which Refused turns into
    // the exit code. On success obj is not released here: Execute releases the session's idle
    // objects after the run.
    WPObject *obj = CreateStoredObject(session, className, title, folder, setup, why);
    if (!obj)
        return Refused(why, "create");
    // The title is asked of the object instead of echoed from the argument, because the setup
    // string may carry a TITLE key too; the line reports what the object really holds.
    std::cout << "Created " << Quoted(WPObject_wpQueryTitle(obj)) << " ("
              << text::Printable(className) << ") in the folder " << Quoted(folder) << "\n";
    // Options are likewise read back from the new object, so with EXENAME=touch in the setup
    // string the user sees what the object made of it.
    for (const std::string &line : DescribeOptions(obj))
        std::cout << "  " << line << "\n";
    return kExitOk;
}

} // namespace

const Command &CreateCommand()
{
    // Built once, on the first call, and alive until the program ends, so pointers to it in the
    // command tables stay valid. With writes set, Execute holds the write lock over the whole of
    // RunCreate.
    static const Command command{
        .syntax =
            {.name = "create",
             .arguments = {"CLASS", "TITLE"},
             .options = {{"--in", "FOLDER", "the folder to put it in (default \"Desktop\")"},
                         {"--setup", "STRING",
                          "its setup string, e.g. \"EXENAME=/usr/bin/touch;PARAMETERS=/tmp/x\""}},
             .summary = "Creates an object and stores it.",
             .details =
                 "The object, of the class CLASS, is titled TITLE, which no other object and no "
                 "folder may have; a title is not empty or blank and holds no control "
                 "characters.\n\n"
                 "A setup string is KEY=value;KEY=value... Every object reads TITLE; a program "
                 "object also reads EXENAME (its program, found on the search path when it has "
                 "no '/'), PARAMETERS and STARTUPDIR (the directory it starts in). Keys are "
                 "upper case; a key the object does not read is refused.\n\n"
                 "Quoting: ';' always ends a value, so no value can hold one, quoted or not. "
                 "EXENAME, STARTUPDIR and TITLE are taken as written up to the ';'; EXENAME and "
                 "STARTUPDIR cannot hold quotes. PARAMETERS are split at blanks into the "
                 "program's arguments, and double quotes group blanks into one argument: "
                 "PARAMETERS=\"a b\" -v gives `a b` and `-v`. Single quotes do not "
                 "group and are refused there. Quote the whole string for your own shell:\n"
                 "  wpdesk create WPTessik Notes --setup 'EXENAME=touch;PARAMETERS=\"a b\"'"},
        .writes = true,
        .run = RunCreate};
    return command;
}

} // namespace desktop
