// The desktop's database file: how a desktop is told apart from any other file, and what a new
// desktop holds. The file also holds the user profile and the stored objects, whose tables the
// profile and the shell make themselves.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "db/connection.h"

namespace desktop
{

enum class FileCheck {
    kDesktop, // a desktop
    kEmpty,   // no file, or a file of no bytes: to become a desktop
    kDamaged, // a desktop found damaged; `error` says so and how to recover
    kRefused, // anything else; the reason is in `error`
};

// Looks at the file without writing to it, so that a file that is refused stays as it was. Only
// what takes the same time for any desktop is looked at: the file is a whole database of the
// desktop's layout. Damage inside is found by the command that meets it, or by FindDamage.
// With `opened`, the file is looked at through a connection that can go on to write
// (db::Connection::OpenUnchanged), left there for the caller when the file is a desktop: the
// process then opens the file and reads its log and schema once.
FileCheck CheckDesktopFile(const std::filesystem::path &file, std::string &error,
                           std::optional<db::Connection> *opened = nullptr);

// Looks at a copy of the bytes of the desktop file `file`, in memory, as CheckDesktopFile looks
// at the file, leaving the copy's connection in `opened` when it is a desktop: whatever the copy
// holds, the file is never read nor written.
FileCheck CheckDesktopCopy(const std::filesystem::path &file, std::span<const std::byte> bytes,
                           std::string &error, std::optional<db::Connection> &opened);

// Every page, row and index of the desktop read and checked, and every schema object wpdesk did
// not make named: the problems found, one a line; none for a whole desktop. Nothing, with `error`
// set, when the file cannot be read.
std::optional<std::vector<std::string>> FindDamage(const std::filesystem::path &file,
                                                   std::string &error);

// What the user is told of a damaged desktop: the damage and how to recover.
std::string DamagedDesktop(const std::filesystem::path &file, const std::string &why);

// Writes a new desktop's mark, tables and first rows into the empty database `conn`, with
// `classLibrary` registered for WPTessik: the one place that says what a desktop's own part of
// the file holds. False when a statement fails.
bool WriteNewDesktop(db::Connection &conn, const std::string &classLibrary);

// Gives the new, empty desktop file its contents in one transaction: the mark, the tables, the
// folders "Desktop" and "Programs", and `classLibrary` registered for WPTessik. The file stays
// empty until it is a whole desktop. Does nothing when another process made it a desktop first;
// refuses a file that got other contents.
bool MakeDesktop(const std::filesystem::path &file, const std::string &classLibrary,
                 std::string &error);

// Brings the desktop on `conn` from an earlier layout to this wpdesk's, in one transaction: a
// process killed at any moment leaves the file in the one layout or the other, whole. Run by a
// command that may write, under the desktop's write lock, on the connection that holds the
// object store. Nothing to do (true) for a desktop of this layout or a file that cannot be
// written, whose writes then fail with their own cause.
bool UpgradeDesktop(db::Connection &conn, std::string &error);

} // namespace desktop
