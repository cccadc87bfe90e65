// A desktop: its directory and its database, with the registered class libraries and the folders.
// Opening one also makes its database the user profile and the store of desktop objects.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"

namespace desktop
{

struct ClassEntry {
    std::string name;
    std::string module; // the class library's file
};

class DesktopStore
{
  public:
    // Opens the desktop in `directory`, making a new one (with `classLibrary` registered for
    // WPTessik) when there is none. A file that is not a desktop, or a damaged one, is refused
    // and left as it was.
    static std::unique_ptr<DesktopStore> Open(const std::filesystem::path &directory,
                                              const std::string &classLibrary, std::string &error);
    // The profile and the object store are set for the life of the desktop.
    ~DesktopStore();
    DesktopStore(const DesktopStore &) = delete;
    DesktopStore &operator=(const DesktopStore &) = delete;

    const std::filesystem::path &Directory() const { return directory_; }
    const std::filesystem::path &DatabaseFile() const { return file_; }

    std::vector<ClassEntry> Classes();
    // Registers the class library, or moves the class to another one.
    bool RegisterClass(const ClassEntry &entry, std::string &error);

    std::vector<std::string> Folders(); // in the order they were made, "Desktop" first
    bool HasFolder(const std::string &name);
    bool AddFolder(const std::string &name, std::string &error);

    // SQLite found the desktop's file damaged while this process worked on it: nothing more is
    // written to it.
    bool Damaged() const;

  private:
    DesktopStore(std::filesystem::path directory, std::filesystem::path file, db::Connection conn);

    std::filesystem::path directory_;
    std::filesystem::path file_;
    db::Connection conn_;
};

} // namespace desktop
