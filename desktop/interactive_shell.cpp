/*
 * Runs commands from lines of input, one Session serving them all, so that windows and held keys
 * outlast a command. RunInteractiveShell joins the desktop's commands with those that make sense
 * only here, and ShellInput fetches each line, from the line editor when there is one and
 * otherwise from the stream. A line is split into words; quit, exit and help are answered in the
 * loop itself, and anything else goes to RunCommandLine. The command list is built once and holds
 * pointers, not copies.
 */
#include "interactive_shell.h"

#include <unistd.h>

#include <charconv>
#include <iostream>
#include <vector>

#include "commands/command_support.h"
#include "commands/commands.h"
#include "keys.h"
#include "line_editor.h"
#include "opening.h"
#include "outcome.h"
#include "shell_words.h"
#include "win/win.h"
#include "windows_view.h"

namespace desktop {
namespace {

// Nothing when the name is no key; press and release then answer with a usage error before they
// touch the session, so a mistyped key leaves the held keys as they were.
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
    // The same call that 'windows' prints from, made afresh, so a number counts the windows open
    // now: once a window closes, those listed after it may move up.
    auto windows = TopLevelWindows(session.Windows());
    std::size_t number = 0;
    // Only a name that is a number to its last character counts as a position: "2" picks the
    // second window, while "2 files" stops at the blank and is compared with the titles, as is a
    // number too large for size_t. Positions start at 1, so "0" finds nothing. Among equal titles
    // the first one wins, since the loop ends once a target is found.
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
              << "Words are quoted as in sh: open 'My Editor', open My\\ Editor\n";
}

// What completion can offer: quit, exit and help have no Command entry, since the loop answers
// them, so they are added by hand. They are static because only their addresses are returned.
std::vector<const CommandSyntax *> ShellSyntaxes(const std::vector<const Command *> &commands)
{
    static const CommandSyntax kHelp{.name = "help"}, kQuit{.name = "quit"}, kExit{.name = "exit"};
    std::vector<const CommandSyntax *> syntaxes{&kHelp, &kQuit, &kExit};
    for (const Command *command : commands)
        syntaxes.push_back(&command->syntax);
    return syntaxes;
}

// Lines typed on a terminal, edited (or, without libedit, as the terminal itself edits them,
// after a prompt); else read as they come, with no prompt and no echo.
class ShellInput {
  public:
    ShellInput(Session &session, const std::vector<const Command *> &commands, std::istream &in)
        : in_(in), terminal_(isatty(STDIN_FILENO))
    {
        if (!terminal_)
            return;
        std::string error;
        // The echo goes to standard error when standard output is redirected, so that typed lines
        // do not end up among the commands' output. The completer is given the session's address,
        // so the session must outlive this object.
        editor_ = LineEditor::Open(stdin, isatty(STDOUT_FILENO) ? stdout : stderr,
                                   Completer(ShellSyntaxes(commands), &session),
                                   ShellHistory(session.Store().Directory() / "history"), error);
        if (!editor_)
            std::cerr << "wpdesk: " << error << "\n";
    }

    bool Terminal() const { return terminal_; }

    // The next line; false at the end of the input. A line given up is read as an empty one.
    bool Next(std::string &line)
    {
        if (terminal_ && !editor_)
            std::cout << "wpdesk> ";
        // The editor writes through a FILE and the plain prompt ends without a newline; flushing
        // brings earlier output and the prompt to the screen before the wait.
        if (terminal_)
            std::cout.flush();
        if (!editor_)
            return static_cast<bool>(std::getline(in_, line));
        LineEditor::Read read = editor_->ReadLine(line);
        if (read == LineEditor::Read::kCancelled)
            line.clear();
        return read != LineEditor::Read::kEnd;
    }

  private:
    std::istream &in_;
    bool terminal_;
    std::unique_ptr<LineEditor> editor_;
};

} // namespace

const CommandSyntax &ShellSyntax()
{
    static const CommandSyntax syntax{
        .name = "shell",
        .summary = "Reads commands from standard input; windows stay open between them.",
        .details = "Besides the desktop's commands: press KEY, release KEY, windows, close "
                   "WINDOW, help, quit. Words are quoted as in sh. On a terminal, lines are "
                   "edited, Tab completes, and the history is kept in the desktop's directory."};
    return syntax;
}

int RunInteractiveShell(Session &session, std::istream &in)
{
    const std::vector<const Command *> commands = ShellCommands();
    ShellInput input(session, commands, in);
    if (input.Terminal())
        std::cout << "Desktop " << text::Printable(session.Store().Directory().string())
                  << ". Type help for the commands, quit to leave.\n";
    // Only failures are stored, so a later success does not clear one: "press F13" and then
    // "windows" still ends with the usage error's status.
    int status = kExitOk;
    std::string line;
    while (input.Next(line)) {
        std::string error;
        auto words = SplitWords(line, error);
        if (!words) {
            status = UsageError(error);
            continue;
        }
        if (words->empty())
            continue;
        if (words->front() == "quit" || words->front() == "exit")
            break;
        if (words->front() == "help") {
            PrintHelp(commands);
            continue;
        }
        if (int result = RunCommandLine(session, commands, *words); result != kExitOk)
            status = result;
    }
    // Ctrl-D leaves the cursor on the prompt's line; this moves what follows to a new one.
    if (input.Terminal())
        std::cout << "\n";
    return status;
}

} // namespace desktop
