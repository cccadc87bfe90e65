// A file in the desktop's folder that processes lock: the user's alone, never reached through a
// link (which would make wpdesk create or lock a file elsewhere), and closed when a program an
// object starts runs, so that the program never keeps it locked. Closing the file gives its lock
// back, however the process ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace desktop {

class LockFile {
  public:
    // Nothing, with `error` saying why, when the file cannot be opened.
    static std::optional<LockFile> Open(const std::filesystem::path &file, std::string &error);
    LockFile(LockFile &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    LockFile &operator=(LockFile &&) = delete;
    ~LockFile();

    // Takes the lock if no other process holds it: 0, else the errno that says why not
    // (EWOULDBLOCK while another process holds it).
    int TryLock() const;
    int Fd() const { return fd_; }

  private:
    explicit LockFile(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace desktop
