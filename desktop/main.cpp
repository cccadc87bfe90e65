// wpdesk: the desktop a user runs the WPTessik class on. Parses the command line, opens the
// desktop and runs one command, the interactive shell or the demo.
#include <cstdio>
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
#include "help.h"
#include "interactive_shell.h"
#include "outcome.h"
#include "som/som.h"

namespace desktop {
namespace {

// The object runtime reports what it cannot go on from; the user gets one line.
void ReportRuntimeError(int code, PCSZ fileName, int lineNum)
{
    std::cout.flush();
    std::cerr << "wpdesk: object runtime error " << code << " in " << (fileName ? fileName : "?")
              << ", line " << lineNum << "\n";
    std::exit(kExitFailure);
}

int TraceToStandardError(char c)
{
    return std::fputc(c, stderr) == EOF ? 0 : 1;
}

// A command that only reads never makes a desktop.
std::unique_ptr<Session> OpenSession(const GlobalOptions &globals, bool make, std::string &error)
{
    auto directory = DesktopDirectory(globals.desktop, error);
    if (!directory)
        return nullptr;
    return Session::Open({.directory = *directory,
                          .wait = globals.wait,
                          .spy = globals.spy,
                          .quiet = globals.quiet,
                          .make = make},
                         error);
}

// The command's arguments; nothing when they are wrong (with the usage error in `status`) or
// only its help was asked for.
std::optional<ParsedCommand> Parse(const CommandSyntax &syntax,
                                   const std::vector<std::string> &words, int &status)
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
        return RunCompletion(arguments, TopLevelCommands());
    std::vector<std::string> words;
    std::string error;
    auto globals = ParseGlobalOptions(arguments, words, error);
    if (!globals)
        return UsageError(error);
    if (globals->help) {
        PrintHelp();
        return kExitOk;
    }
    if (globals->version) {
        std::cout << "wpdesk " << WPDESK_VERSION << "\n";
        return kExitOk;
    }
    if (words.empty())
        return UsageError("no command given");
    SOM_TraceLevel = globals->trace ? 1 : 0;

    int status = kExitOk;
    const std::string &name = words.front();
    if (name == DemoSyntax().name) {
        auto parsed = Parse(DemoSyntax(), words, status);
        return parsed ? RunDemo(*globals, *parsed) : status;
    }
    if (name == CheckSyntax().name)
        return Parse(CheckSyntax(), words, status) ? RunCheck(*globals) : status;
    if (name == BackupSyntax().name) {
        auto parsed = Parse(BackupSyntax(), words, status);
        return parsed ? RunBackup(*globals, *parsed) : status;
    }
    if (name == RestoreSyntax().name) {
        auto parsed = Parse(RestoreSyntax(), words, status);
        return parsed ? RunRestore(*globals, *parsed) : status;
    }
    if (name == HelpSyntax().name) {
        auto parsed = Parse(HelpSyntax(), words, status);
        return parsed ? RunHelp(*parsed) : status;
    }
    const Command *command = FindCommand(DesktopCommands(), name);
    const CommandSyntax *syntax = command                      ? &command->syntax
                                  : name == ShellSyntax().name ? &ShellSyntax()
                                                               : nullptr;
    if (!syntax)
        return UsageError("unknown command " + text::Quoted(name) + CommandHint(name));
    auto parsed = Parse(*syntax, words, status);
    if (!parsed)
        return status;
    // Standard output holds the JSON alone, from the first class loaded to the last object
    // released; the class's trace goes beside it.
    if (parsed->Has("--json"))
        SOMOutCharRoutine = TraceToStandardError;
    auto session = OpenSession(*globals, !command || command->writes, error);
    if (!session)
        return Failure(error);
    return command ? Execute(*session, *command, *parsed) : RunInteractiveShell(*session, std::cin);
}

} // namespace
} // namespace desktop

int main(int argc, char **argv)
{
    int status = desktop::Main(std::vector<std::string>(argv + 1, argv + argc));
    return desktop::OutputWritten(status);
}
