// wpdesk help [COMMAND] and wpdesk --help: every command with its usage and summary, and the
// global options; or the help of one command.
#pragma once

#include <vector>

#include "command_line.h"

namespace desktop {

const CommandSyntax &HelpSyntax();

// Every command word wpdesk takes, in the order the help lists them.
std::vector<const CommandSyntax *> TopLevelCommands();

void PrintHelp();
int RunHelp(const ParsedCommand &parsed);

} // namespace desktop
