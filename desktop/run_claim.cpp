/*
 * Claims a desktop by locking run.lock without waiting, then writes this process's number into it.
 * A caller that finds the lock held reads that number for its message. The lock alone is the
 * claim: a number left by a process that has ended refuses nobody.
 */
#include "run_claim.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {
namespace {

// The process the file names; empty while the holder has not yet written itself in.
std::string HolderNamed(int fd)
{
    char text[32] = {};
    ssize_t got = pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, got > 0 ? static_cast<size_t>(got) : 0);
    while (!pid.empty() && pid.back() == '\n')
        pid.pop_back();
    // Only digits count as a process: "4711\n" gives "4711", while an empty file gives "".
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
        return "";
    return pid;
}

} // namespace

std::optional<RunClaim> RunClaim::Take(const std::filesystem::path &directory, std::string &error)
{
    std::filesystem::path file = directory / "run.lock";
    auto opened = LockFile::Open(file, error);
    if (!opened) {
        error = "cannot show the desktop: " + error;
        return std::nullopt;
    }
    // Read now, because the next line moves the LockFile out of `opened`.
    int fd = opened->Fd();
    RunClaim claim(std::move(*opened));
    if (int failed = claim.file_.TryLock()) {
        if (failed != EWOULDBLOCK) {
            error = "cannot show the desktop: " + file.string() + ": " + std::strerror(failed);
            return std::nullopt;
        }
        std::string holder = HolderNamed(fd);
        error = "the desktop " + directory.string() + " is shown already by wpdesk run" +
                (holder.empty() ? "" : " (process " + holder + ")");
        return std::nullopt;
    }
    std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first, since a shorter number would leave the tail of a longer one: "99\n" over
    // "12345\n" reads "99\n45\n".
    if (ftruncate(fd, 0) != 0 ||
        pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        error = "cannot show the desktop: " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return claim;
}

} // namespace desktop
