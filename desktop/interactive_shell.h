// wpdesk shell: the desktop's commands read line by line, with windows and held keys kept
// between them, so that a user can open a folder, hold a key, open an object and look again.
#pragma once

#include <istream>

#include "command_line.h"
#include "session.h"

namespace desktop
{

const CommandSyntax &ShellSyntax();

// Reads commands until "quit" or the end of the input; answers kExitOk when every command
// succeeded, else the status of the last one that failed.
int RunInteractiveShell(Session &session, std::istream &in);

} // namespace desktop
