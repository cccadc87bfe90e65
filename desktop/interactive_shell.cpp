#include "interactive_shell.h"

#include <unistd.h>

#include <charconv>
#include <iostream>
#include <vector>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "keys.h"
#include "opening.h"
#include "outcome.h"
#include "shell/program_process.h"
#include "win/win.h"
#include "windows_view.h"

namespace desktop
{
namespace
{

std::optional<LONG> KeyArgument(const ParsedCommand &command)
{
    return KeyFromName(command.arguments[0]);
}

int RunPress(Session &session, const ParsedCommand &command)
{
    auto key = KeyArgument(command);
    if (!key)
        return UsageError(UnknownKey(command.arguments[0]), "press");
    session.PressKey(*key);
    std::cout << HeldKeysText(session, std::nullopt) << "\n";
    return kExitOk;
}

int RunRelease(Session &session, const ParsedCommand &command)
{
    auto key = KeyArgument(command);
    if (!key)
        return UsageError(UnknownKey(command.arguments[0]), "release");
    session.ReleaseKey(*key);
    std::cout << HeldKeysText(session, std::nullopt) << "\n";
    return kExitOk;
}

int RunWindows(Session &session, const ParsedCommand &)
{
    PrintWindows(std::cout, "Windows", TopLevelWindows(session.Windows()));
    return kExitOk;
}

// WINDOW is a window's number in the list of windows or its title.
int RunClose(Session &session, const ParsedCommand &command)
{
    const std::string &name = command.arguments[0];
    auto windows = TopLevelWindows(session.Windows());
    std::size_t number = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    const WindowLine *target = nullptr;
    for (std::size_t i = 0; i < windows.size() && !target; ++i)
        if ((ec == std::errc() && end == name.data() + name.size()) ? number == i + 1
                                                                    : windows[i].title == name)
            target = &windows[i];
    if (!target)
        return Failure("no window " + Quoted(name) + " is open");
    if (session.Windows().FolderOf(target->frame) == std::string(kDesktopFolder))
        return Failure("the desktop window stays open");
    WinSendMsg(target->frame, WM_CLOSE, 0, 0);
    std::cout << "Closed " << Quoted(target->title) << "\n";
    return kExitOk;
}

const Command kShellCommands[] = {
    {.syntax = {.name = "press",
              .arguments = {"KEY"},
              .summary = "Holds KEY (Shift or one of F1 to F12) down until it is released."},
     .run = RunPress},
    {.syntax = {.name = "release", .arguments = {"KEY"}, .summary = "Lets KEY up."},
     .run = RunRelease},
    {.syntax = {.name = "windows", .summary = "Shows the windows on the desktop."},
     .run = RunWindows},
    {.syntax = {.name = "close",
              .arguments = {"WINDOW"},
              .summary = "Closes a window, named by its title or its number in 'windows'."},
     .run = RunClose},
};

std::vector<const Command *> ShellCommands()
{
    std::vector<const Command *> commands(DesktopCommands().begin(), DesktopCommands().end());
    for (const Command &command : kShellCommands)
        commands.push_back(&command);
    return commands;
}

void PrintHelp(const std::vector<const Command *> &commands)
{
    std::cout << "Commands (each with --help):\n";
    for (const Command *command : commands)
        std::cout << "  " << UsageLine(command->syntax, 2) << "\n";
    std::cout << "  help\n  quit\n"
              << "A word with blanks goes in double quotes: open \"My Editor\"\n";
}

} // namespace

const CommandSyntax &ShellSyntax()
{
    static const CommandSyntax syntax{
        .name = "shell",
        .summary = "Reads commands from standard input; windows stay open between them.",
        .details = "Besides the desktop's commands: press KEY, release KEY, windows, close "
                   "WINDOW, help, quit."};
    return syntax;
}

int RunInteractiveShell(Session &session, std::istream &in)
{
    const std::vector<const Command *> commands = ShellCommands();
    bool terminal = isatty(STDIN_FILENO);
    if (terminal)
        std::cout << "Desktop " << text::Printable(session.Store().Directory().string())
                  << ". Type help for the commands, quit to leave.\n";
    int status = kExitOk;
    std::string line;
    while (true) {
        if (terminal)
            std::cout << "wpdesk> " << std::flush;
        if (!std::getline(in, line))
            break;
        if (!terminal) // a transcript shows what was asked
            std::cout << "wpdesk> " << text::Printable(line) << "\n";
        std::vector<std::string> words = shell::SplitParameters(line);
        if (words.empty() || words.front().starts_with('#'))
            continue;
        if (words.front() == "quit" || words.front() == "exit")
            break;
        if (words.front() == "help") {
            PrintHelp(commands);
            continue;
        }
        if (int result = RunCommandLine(session, commands, words); result != kExitOk)
            status = result;
    }
    if (terminal)
        std::cout << "\n";
    return status;
}

} // namespace desktop
