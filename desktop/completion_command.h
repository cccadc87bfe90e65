// wpdesk __complete LINE: the completions of a wpdesk command line typed into a shell, for the
// shell's programmable completion. LINE is the line up to the cursor, from the program's name
// on; each whole word that can end it is printed on a line of its own, unquoted. Titles come
// from the desktop the line names, which is read but never made.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"

namespace desktop {

extern const char *const kCompleteCommand; // "__complete"

int RunCompletion(const std::vector<std::string> &arguments,
                  const std::vector<const CommandSyntax *> &commands);

} // namespace desktop
