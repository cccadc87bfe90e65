// wpdesk: the desktop a user runs the WPTessik class on. Parses the command line, opens the
// desktop and runs one command, the interactive shell or the demo.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "base/printable_text.h"
#include "command_line.h"
#include "commands/commands.h"
#include "completion_command.h"
#include "demo.h"
#include "desktop_directory.h"
#include "interactive_shell.h"
#include "outcome.h"
#include "som/som.h"

namespace desktop
{
namespace
{

// The object runtime reports what it cannot go on from; the user gets one line.
void ReportRuntimeError(int code, PCSZ fileName, int lineNum)
{
    std::cout.flush();
    std::cerr << "wpdesk: object runtime error " << code << " in " << (fileName ? fileName : "?")
              << ", line " << lineNum << "\n";
    std::exit(kExitFailure);
}

// The commands of a run, in the order the help lists them.
std::vector<const CommandSyntax *> CommandSyntaxes()
{
    std::vector<const CommandSyntax *> syntaxes;
    for (const Command *command : DesktopCommands())
        syntaxes.push_back(&command->syntax);
    syntaxes.insert(syntaxes.end(), {&CheckSyntax(), &ShellSyntax(), &DemoSyntax()});
    return syntaxes;
}

void PrintHelp()
{
    std::cout << "usage: wpdesk [GLOBAL OPTIONS] COMMAND [ARGUMENTS]\n\n"
                 "A desktop of program objects kept in a directory. Objects of the class WPTessik "
                 "can close\nthe folder window they are opened from.\n\nCommands:\n";
    for (const CommandSyntax *syntax : CommandSyntaxes())
        std::cout << "  " << UsageLine(*syntax) << "\n      " << syntax->summary << "\n";
    std::cout << "\n" << kGlobalOptionsHelp << "\nEach command has its own --help.\n";
}

std::unique_ptr<Session> OpenSession(const GlobalOptions &globals, std::string &error)
{
    auto directory = DesktopDirectory(globals.desktop, error);
    if (!directory)
        return nullptr;
    return Session::Open({.directory = *directory, .wait = globals.wait, .spy = globals.spy},
                         error);
}

// The command's arguments; nothing when they are wrong (with the usage error in `status`) or
// only its help was asked for.
std::optional<ParsedCommand> Parse(const CommandSyntax &syntax, const std::vector<std::string> &words,
                                   int &status)
{
    std::string error;
    auto parsed = ParseCommand(syntax, std::span(words).subspan(1), error);
    if (!parsed) {
        status = UsageError(error, syntax.name);
        return std::nullopt;
    }
    if (parsed->help) {
        std::cout << HelpText(syntax);
        status = kExitOk;
        return std::nullopt;
    }
    return parsed;
}

int Main(const std::vector<std::string> &arguments)
{
    SOMError = ReportRuntimeError;
    if (!arguments.empty() && arguments.front() == kCompleteCommand)
        return RunCompletion(arguments, CommandSyntaxes());
    std::vector<std::string> words;
    std::string error;
    auto globals = ParseGlobalOptions(arguments, words, error);
    if (!globals)
        return UsageError(error);
    if (globals->help) {
        PrintHelp();
        return kExitOk;
    }
    if (words.empty())
        return UsageError("no command given");
    SOM_TraceLevel = globals->trace ? 1 : 0;

    int status = kExitOk;
    const std::string &name = words.front();
    if (name == DemoSyntax().name)
        return Parse(DemoSyntax(), words, status) ? RunDemo(*globals) : status;
    if (name == CheckSyntax().name)
        return Parse(CheckSyntax(), words, status) ? RunCheck(*globals) : status;
    const Command *command = FindCommand(DesktopCommands(), name);
    const CommandSyntax *syntax = command                    ? &command->syntax
                              : name == ShellSyntax().name ? &ShellSyntax()
                                                         : nullptr;
    if (!syntax)
        return UsageError("unknown command " + text::Quoted(name));
    auto parsed = Parse(*syntax, words, status);
    if (!parsed)
        return status;
    auto session = OpenSession(*globals, error);
    if (!session)
        return Failure(error);
    return command ? Execute(*session, *command, *parsed) : RunInteractiveShell(*session, std::cin);
}

} // namespace
} // namespace desktop

int main(int argc, char **argv)
{
    return desktop::Main(std::vector<std::string>(argv + 1, argv + argc));
}
