// wpdesk help [COMMAND] and wpdesk --help: every command with its usage and summary, and the
// global options; or the help of one command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

namespace desktop {

const CommandSyntax &HelpSyntax();

// Every command word wpdesk takes, in the order the help lists them.
std::vector<const CommandSyntax *> TopLevelCommands();
// "; did you mean list?" for a command word that wpdesk does not take; empty when none is near.
std::string CommandHint(std::string_view name);

void PrintHelp();
int RunHelp(const ParsedCommand &parsed);

} // namespace desktop
