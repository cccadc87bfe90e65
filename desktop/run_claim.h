// The one `run` that shows a desktop: a second one on the same desktop would cover the first's
// windows with its own and answer the same clicks. The claim is a lock on a file in the desktop's
// folder that names the process holding it; the system gives it back when that process ends,
// however it ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace desktop
{

class RunClaim
{
  public:
    // Nothing, with `error` saying why (and which process shows the desktop), when the claim is
    // held already or cannot be made.
    static std::optional<RunClaim> Take(const std::filesystem::path &directory, std::string &error);
    RunClaim(RunClaim &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    RunClaim &operator=(RunClaim &&) = delete;
    ~RunClaim();

  private:
    explicit RunClaim(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace desktop
