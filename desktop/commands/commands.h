// The desktop's commands: one table entry each, the same for a one-shot run, the interactive
// shell and the demo.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "command_line.h"
#include "session.h"

namespace desktop {

struct Command {
    CommandSyntax syntax;
    bool writes = false; // holds the desktop's write lock for its whole run
    int (*run)(Session &session, const ParsedCommand &command) = nullptr;
};

const Command &RegisterCommand();
const Command &ClassesCommand();
const Command &CreateCommand();
const Command &DeleteCommand();
const Command &FolderCommand();
const Command &ListCommand();
const Command &OpenCommand();
const Command &SettingsCommand();
const Command &RenameCommand();
const Command &MoveCommand();
const Command &SetCommand();
const Command &KeyCommand();
const Command &InitCommand();
const Command &RunCommand();

std::span<const Command *const> DesktopCommands();

// check works on the desktop's file alone, without a session: it reads a damaged desktop too.
const CommandSyntax &CheckSyntax();
int RunCheck(const GlobalOptions &globals);
// backup and restore copy the desktop's file whole, without a session.
const CommandSyntax &BackupSyntax();
int RunBackup(const GlobalOptions &globals, const ParsedCommand &parsed);
const CommandSyntax &RestoreSyntax();
int RunRestore(const GlobalOptions &globals, const ParsedCommand &parsed);
const Command *FindCommand(std::span<const Command *const> commands, std::string_view name);

// Runs the parsed command on the open desktop: under the write lock when it writes, with its
// recorded platform calls printed after it when the session spies, and its idle objects
// released after it.
int Execute(Session &session, const Command &command, const ParsedCommand &parsed);

// The command word and its arguments, parsed and run; --help prints the command's help.
int RunCommandLine(Session &session, std::span<const Command *const> commands,
                   std::span<const std::string> words);

} // namespace desktop
