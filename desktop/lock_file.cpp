/*
 * Opens a file for flock locking and ties the lock to the object that owns the descriptor.
 */
#include "lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {

std::optional<LockFile> LockFile::Open(const std::filesystem::path &file, std::string &error)
{
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = file.string() + ": " +
                (errno == ELOOP ? "it is a symbolic link, which wpdesk does not follow"
                                : std::strerror(errno));
        return std::nullopt;
    }
    return LockFile(fd);
}

LockFile::~LockFile()
{
    // A moved-from object holds -1 and has nothing to close.
    if (fd_ >= 0)
        close(fd_);
}

int LockFile::TryLock() const
{
    // An interrupted call says nothing about the lock, so it is tried again.
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

} // namespace desktop
