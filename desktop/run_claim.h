// The one `run` that shows a desktop: a second one on the same desktop would cover the first's
// windows with its own and answer the same clicks. The claim is a lock on a file in the desktop's
// folder that names the process holding it; the system gives it back when that process ends,
// however it ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "lock_file.h"

namespace desktop {

class RunClaim {
  public:
    // Nothing, with `error` saying why (and which process shows the desktop), when the claim is
    // held already or cannot be made.
    static std::optional<RunClaim> Take(const std::filesystem::path &directory, std::string &error);
    RunClaim(RunClaim &&) = default;
    RunClaim &operator=(RunClaim &&) = delete;

  private:
    explicit RunClaim(LockFile file) : file_(std::move(file)) {}
    LockFile file_;
};

} // namespace desktop
