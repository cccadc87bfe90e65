// A new file that only its user may read, made where no file was: never through a link, never
// over a file that is there. For copies of a desktop, which hold the user's profile.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace desktop
{

class PrivateFile
{
  public:
    // Makes the file (mode 0600); nothing, with `error` saying why, when something is at `path`.
    static std::optional<PrivateFile> Make(const std::filesystem::path &path, std::string &error);
    PrivateFile(PrivateFile &&other) noexcept;
    PrivateFile &operator=(PrivateFile &&other) noexcept;
    ~PrivateFile();

    // Appends `bytes` and syncs them to the disk at Sync.
    bool Write(const std::string &bytes, std::string &error);
    bool Sync(std::string &error);
    // The file this object made is still the one at its path: nothing was renamed over it.
    bool StillAtItsPath() const;

  private:
    PrivateFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::filesystem::path path_;
    int fd_;
};

} // namespace desktop
