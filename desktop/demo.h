// wpdesk demo: a short narrated tour of the WPTessik class on a fresh temporary desktop, which is
// removed afterwards, also when the tour fails.
#pragma once

#include "command_line.h"

namespace desktop {

const CommandSyntax &DemoSyntax();
int RunDemo(const GlobalOptions &globals, const ParsedCommand &command);

} // namespace desktop
