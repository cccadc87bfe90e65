/*
 * Finds the command named by the first word, parses the words after it by that command's syntax
 * and runs it on the session. Unknown commands, misfit words and help end before Execute, which
 * surrounds the run with the write lock, the change record and the spy's recording.
 */
#include "commands/commands.h"

#include <algorithm>
#include <iostream>

#include "base/printable_text.h"
#include "outcome.h"
#include "spy/spy.h"

namespace desktop {
namespace {

void PrintRecord(std::ostream &out)
{
    const auto &calls = spy::Calls();
    out << "Recorded calls (" << calls.size() << "):\n";
    for (const spy::Call &call : calls)
        out << "  " << spy::Format(call) << "\n";
}

} // namespace

// The array keeps addresses, so each function named here has to return an object that lasts as
// long as the program.
std::span<const Command *const> DesktopCommands()
{
    static const Command *const commands[] = {
        &InitCommand(), &RegisterCommand(), &ClassesCommand(), &CreateCommand(), &RenameCommand(),
        &MoveCommand(), &SetCommand(),      &DeleteCommand(),  &FolderCommand(), &ListCommand(),
        &OpenCommand(), &SettingsCommand(), &KeyCommand(),     &RunCommand(),
    };
    return commands;
}

const Command *FindCommand(std::span<const Command *const> commands, std::string_view name)
{
    auto it = std::find_if(commands.begin(), commands.end(),
                           [&](const Command *command) { return command->syntax.name == name; });
    return it == commands.end() ? nullptr : *it;
}

int Execute(Session &session, const Command &command, const ParsedCommand &parsed)
{
    std::string error;
    // Held until the function returns, so that the commit below is still made under it. It stays
    // empty for a command that does not write.
    std::optional<WriteLock> lock = command.writes ? session.LockForWriting(error) : std::nullopt;
    if (command.writes && !lock)
        return Failure(error);
    if (command.writes)
        session.BeginChanges();
    // Recording runs from here until after the commit, so calls made by the commit are shown too,
    // but those made in releasing idle objects are not.
    bool spying = session.Options().spy;
    if (spying)
        spy::Start();
    int status = command.run(session, parsed);
    // What the command changed is kept even when it failed later, as each change was made.
    if (!session.CommitChanges(error))
        status = Failure(error);
    if (spying) {
        spy::Stop();
        // Beside JSON, not in it.
        PrintRecord(parsed.Has("--json") ? std::cerr : std::cout);
    }
    session.ReleaseIdleObjects();
    std::cout.flush();
    // Damage met while the command worked fails it, even when it got through.
    if (status == kExitOk && session.Store().Damaged())
        return Failure("the desktop was found damaged");
    return status;
}

int RunCommandLine(Session &session, std::span<const Command *const> commands,
                   std::span<const std::string> words)
{
    // `words` must hold at least the command word: front() and subspan(1) both need it.
    const Command *command = FindCommand(commands, words.front());
    if (!command)
        return UsageError("unknown command " + text::Quoted(words.front()));
    std::string error;
    auto parsed = ParseCommand(command->syntax, words.subspan(1), error);
    if (!parsed)
        return UsageError(error, command->syntax.name);
    if (parsed->help) {
        std::cout << HelpText(command->syntax);
        return kExitOk;
    }
    return Execute(session, *command, *parsed);
}

} // namespace desktop
