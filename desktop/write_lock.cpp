#include "write_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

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
    // Close-on-exec: a program that an object starts must not keep the desktop locked. A link in
    // the lock's place is refused: it would make wpdesk create or lock a file elsewhere. Like the
    // desktop's other files, it is the user's alone.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot lock the desktop: " + file.string() + ": " +
                (errno == ELOOP ? "it is a symbolic link, which wpdesk does not follow"
                                : std::strerror(errno));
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
