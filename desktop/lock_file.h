// A file in the desktop's folder that processes lock: the user's alone, never reached through a
// link (which would make wpdesk create or lock a file elsewhere), and closed when a program an
// object starts runs, so that the program never keeps it locked.
#pragma once

#include <filesystem>
#include <string>

namespace desktop
{

// The open file's descriptor; -1, with `error` saying why, when it cannot be opened.
int OpenLockFile(const std::filesystem::path &file, std::string &error);

} // namespace desktop
