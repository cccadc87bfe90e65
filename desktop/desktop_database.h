// The desktop's database file: how a desktop is told apart from any other file, and what a new
// desktop holds. The file also holds the user profile and the stored objects, whose tables the
// profile and the shell make themselves.
#pragma once

#include <filesystem>
#include <string>

#include "db/connection.h"

namespace desktop
{

enum class FileCheck {
    kDesktop, // a desktop, whole
    kEmpty,   // no file, or a database with nothing in it yet: to become a desktop
    kRefused, // anything else; the reason is in `error`
};

// Looks at the file without writing to it, so that a file that is refused stays as it was.
FileCheck CheckDesktopFile(const std::filesystem::path &file, std::string &error);

// Makes the empty database a desktop, in one transaction: the mark, the tables, the folders
// "Desktop" and "Programs", and `classLibrary` registered for WPTessik. Does nothing when another
// process made it a desktop first; refuses a database that got other contents.
bool MakeDesktop(db::Connection &conn, const std::string &classLibrary, std::string &error);

} // namespace desktop
