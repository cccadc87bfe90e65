// The desktop's write lock: a command that writes holds it from start to end, so that two wpdesk
// processes never interleave their reads and writes of one object. Readers take no lock; the
// database gives them a consistent view.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "lock_file.h"

namespace desktop {

class WriteLock {
  public:
    // Waits up to `timeout` while another process holds the lock of the desktop in `directory`;
    // `busy`, when given, says whether it failed because another process held it all along.
    static std::optional<WriteLock> Take(const std::filesystem::path &directory,
                                         std::chrono::milliseconds timeout, std::string &error,
                                         bool *busy = nullptr);
    // What Take says of a desktop that another process kept busy for `waited`.
    static std::string BusyError(const std::filesystem::path &directory,
                                 std::chrono::milliseconds waited);
    WriteLock(WriteLock &&) = default;
    WriteLock &operator=(WriteLock &&) = delete;

  private:
    explicit WriteLock(LockFile file) : file_(std::move(file)) {}
    LockFile file_;
};

} // namespace desktop
