/*
 * Prints the general help or that of one command, both from the CommandSyntax values the commands
 * declare. TopLevelCommands gathers these into one list, which the general listing, the lookup in
 * RunHelp and the suggestions of CommandHint share, so a command added there shows up in all
 * three.
 */
#include "help.h"

#include <algorithm>
#include <iostream>

#include "base/printable_text.h"
#include "closest_names.h"
#include "commands/commands.h"
#include "demo.h"
#include "interactive_shell.h"
#include "outcome.h"

namespace desktop {

const CommandSyntax &HelpSyntax()
{
    // Built on the first call and kept for the rest of the process, because TopLevelCommands hands
    // out its address.
    static const CommandSyntax syntax{
        .name = "help",
        .arguments = {"[COMMAND]"},
        .summary = "Shows this help, or the help of COMMAND (as 'wpdesk COMMAND --help')."};
    return syntax;
}

std::vector<const CommandSyntax *> TopLevelCommands()
{
    std::vector<const CommandSyntax *> syntaxes;
    // The desktop commands come first, then those that have a syntax function of their own; the
    // general help prints them in this order. The pointers refer to the commands' own syntaxes, so
    // nothing is copied.
    for (const Command *command : DesktopCommands())
        syntaxes.push_back(&command->syntax);
    for (const CommandSyntax *syntax :
         {&CheckSyntax(), &BackupSyntax(), &RestoreSyntax(), &ShellSyntax(), &DemoSyntax(),
          &HelpSyntax()})
        syntaxes.push_back(syntax);
    return syntaxes;
}

std::string CommandHint(std::string_view name)
{
    std::vector<std::string> names;
    for (const CommandSyntax *syntax : TopLevelCommands())
        names.emplace_back(syntax->name);
    // The result is meant to be appended directly to an error message, as RunHelp does.
    return DidYouMean(name, names, false);
}

void PrintHelp()
{
    std::cout << "usage: wpdesk [GLOBAL OPTIONS] COMMAND [ARGUMENTS]\n\n"
                 "A desktop of program objects kept in a directory. Objects of the class WPTessik\n"
                 "can close the folder window they are opened from.\n\nCommands:\n";
    for (const CommandSyntax *syntax : TopLevelCommands())
        std::cout << "  " << UsageLine(*syntax, 2) << "\n      " << syntax->summary << "\n";
    std::cout << "\n"
              << GlobalOptionsHelp()
              << "\nEach command has its own --help. list, classes and open take --json for "
                 "scripts:\none JSON object on standard output, described in the command's "
                 "help. An OBJECT\nor FOLDER in double quotes is read as listings print it, "
                 "with its escapes:\n  wpdesk open '\"A \\\"b\\\"\"'\n";
}

int RunHelp(const ParsedCommand &parsed)
{
    if (parsed.arguments.empty()) {
        PrintHelp();
        return kExitOk;
    }
    const std::string &name = parsed.arguments[0];
    // The name has to match exactly, including case; a near miss goes on to the usage error, which
    // carries the hint.
    for (const CommandSyntax *syntax : TopLevelCommands())
        if (syntax->name == name) {
            std::cout << HelpText(*syntax);
            return kExitOk;
        }
    return UsageError("no command " + text::Quoted(name) + CommandHint(name), "help");
}

} // namespace desktop
