#include "write_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "lock_file.h"

namespace desktop
{
namespace
{

constexpr auto kRetryInterval = std::chrono::milliseconds(10);

std::string Seconds(std::chrono::milliseconds duration)
{
    char text[32];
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
    if (busy)
        *busy = false;
    std::filesystem::path file = directory / "desktop.lock";
    int fd = OpenLockFile(file, error);
    if (fd < 0) {
        error = "cannot lock the desktop: " + error;
        return std::nullopt;
    }
    WriteLock lock(fd);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            error = "cannot lock the desktop: " + file.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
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

WriteLock::~WriteLock()
{
    if (fd_ >= 0)
        close(fd_); // closing the file gives the lock back
}

} // namespace desktop
