// A desktop: its directory and its database, with the registered class libraries and the folders.
// Opening one also makes its database the user profile and the store of desktop objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/transaction.h"

namespace desktop
{

struct ClassEntry {
    std::string name;
    std::string module; // the class library's file
};

class DesktopStore
{
  public:
    // Opens the desktop in `directory`. When there is none, `make` makes a new one (with
    // `classLibrary` registered for WPTessik); without it nothing is made, not even the
    // directory, and `error` says how a desktop is made. A file that is not a desktop, or a
    // damaged one, is refused and left as it was.
    static std::unique_ptr<DesktopStore> Open(const std::filesystem::path &directory,
                                              const std::string &classLibrary, bool make,
                                              std::string &error);
    // Opens a copy of the bytes of the desktop file `file`, in memory, as Open opens the file for
    // a command that writes, but never makes a desktop: what is read and written stays in the
    // copy, and neither the file nor its directory is touched.
    static std::unique_ptr<DesktopStore> OpenCopy(const std::filesystem::path &file,
                                                  std::span<const std::byte> bytes,
                                                  std::string &error);
    // The profile and the object store are set for the life of the desktop.
    ~DesktopStore();
    DesktopStore(const DesktopStore &) = delete;
    DesktopStore &operator=(const DesktopStore &) = delete;

    const std::filesystem::path &Directory() const { return directory_; }
    const std::filesystem::path &DatabaseFile() const { return file_; }
    // This process made the desktop when it opened it.
    bool Made() const { return made_; }

    std::vector<ClassEntry> Classes();
    // Registers the class library, or moves the class to another one.
    bool RegisterClass(const ClassEntry &entry, std::string &error);

    std::vector<std::string> Folders(); // in the order they were made, "Desktop" first
    bool HasFolder(const std::string &name);
    bool AddFolder(const std::string &name, std::string &error);
    // Removes the folder's row; the caller makes sure no object is in it.
    bool DeleteFolder(const std::string &name, std::string &error);

    // Brings a desktop of an earlier layout to this wpdesk's (UpgradeDesktop), once the caller
    // holds the desktop's write lock; false, with `error` saying why, when it cannot.
    bool Upgrade(std::string &error);

    // A transaction for a command's changes, begun after the desktop's write lock is taken:
    // every change made through this process's connections to the desktop (objects, profile,
    // folders, classes) is committed with it at once, with one sync, and a process killed before
    // the commit leaves every value as it was. Null when it cannot begin (a desktop that cannot
    // be written); each change is then committed on its own, as it would be without it.
    std::unique_ptr<db::Transaction> BeginChanges();
    // Commits the changes (nothing to do for null); false, with `error` saying why, when they
    // could not be stored.
    bool CommitChanges(std::unique_ptr<db::Transaction> changes, std::string &error);

    // SQLite found the desktop's file damaged while this process worked on it: nothing more is
    // written to it.
    bool Damaged() const;

    // A number that changes when another connection, of this process or another, commits to the
    // desktop's file; nothing when it cannot be read.
    std::optional<std::int64_t> DataVersion();

  private:
    DesktopStore(std::filesystem::path directory, std::filesystem::path file, db::Connection conn,
                 bool made);
    // Makes the opened database `conn` of `file` the user profile and the store of objects.
    static std::unique_ptr<DesktopStore> Serve(const std::filesystem::path &directory,
                                               std::filesystem::path file, db::Connection conn,
                                               bool made, std::string &error);
    // Runs the statement with the folder's name in a transaction of its own; `doing` names it for
    // the error.
    bool WriteFolder(std::string_view statement, const std::string &name, const char *doing,
                     std::string &error);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    db::Connection conn_;
    bool made_;
};

} // namespace desktop
