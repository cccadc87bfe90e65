/*
 * Takes the desktop's lock by polling: Take opens the lock file, then tries the lock about every
 * 10 ms until it succeeds, fails for another reason or runs out of time. The returned object owns
 * the lock file; a failure puts its text in `error`.
 */
#include "write_lock.h"

#include <cerrno>
#include <cstring>
#include <thread>

namespace desktop {
namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(10);

std::string Seconds(std::chrono::milliseconds duration)
{
    char text[32];
    // %g drops trailing zeros: 1500 ms gives "1.5 s", 2000 ms "2 s".
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(duration.count()) / 1000);
    return text;
}

} // namespace

std::string WriteLock::BusyError(const std::filesystem::path &directory,
                                 std::chrono::milliseconds waited)
{
    return "the desktop " + directory.string() +
           " is busy: another wpdesk was still writing to it after " + Seconds(waited);
}

std::optional<WriteLock> WriteLock::Take(const std::filesystem::path &directory,
                                         std::chrono::milliseconds timeout, std::string &error,
                                         bool *busy)
{
    // Cleared first, so that a failure to open does not pass for a busy desktop.
    if (busy)
        *busy = false;
    std::filesystem::path file = directory / "desktop.lock";
    auto opened = LockFile::Open(file, error);
    if (!opened) {
        error = "cannot lock the desktop: " + error;
        return std::nullopt;
    }
    WriteLock lock(std::move(*opened));
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // TryLock answers 0 on success, else an errno value; only EWOULDBLOCK is worth another try.
    while (int failed = lock.file_.TryLock()) {
        if (failed != EWOULDBLOCK) {
            error = "cannot lock the desktop: " + file.string() + ": " + std::strerror(failed);
            return std::nullopt;
        }
        // Tested after a try, so even a zero timeout tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            error = BusyError(directory, timeout);
            if (busy)
                *busy = true;
            return std::nullopt;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
    return lock;
}

} // namespace desktop
