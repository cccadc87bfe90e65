/*
 * Creates a file and fills it through one descriptor, which the object owns from Make until its
 * destructor closes it. Write and Sync report a failure with the path and the system's reason.
 */
#include "private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace desktop
{

std::optional<PrivateFile> PrivateFile::Make(const std::filesystem::path &path, std::string &error)
{
    // O_EXCL refuses any name that is taken, a link to nowhere too; the mode is the user's alone
    // whatever the umask lets others have.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = path.string() + (errno == EEXIST ? " exists already; it is not overwritten"
                                                 : ": " + std::string(std::strerror(errno)));
        return std::nullopt;
    }
    return PrivateFile(path, fd);
}

// The -1 left in `other` keeps its destructor from closing the descriptor that now belongs here.
PrivateFile::PrivateFile(PrivateFile &&other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1))
{
}

PrivateFile &PrivateFile::operator=(PrivateFile &&other) noexcept
{
    // After the swap `other` holds this object's former file and closes it when destroyed.
    std::swap(path_, other.path_);
    std::swap(fd_, other.fd_);
    return *this;
}

PrivateFile::~PrivateFile()
{
    if (fd_ >= 0)
        close(fd_);
}

bool PrivateFile::Write(const std::string &bytes, std::string &error)
{
    // write may take less than it is given: if 6 of 10 bytes go out, `done` is 6 and the next call
    // sends the other 4.
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = path_.string() + ": " + std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool PrivateFile::Sync(std::string &error)
{
    if (fsync(fd_) == 0)
        return true;
    error = path_.string() + ": " + std::strerror(errno);
    return false;
}

bool PrivateFile::StillAtItsPath() const
{
    struct stat made {}, there {};
    // Device and inode together identify a file. lstat does not follow a link, so a link put at
    // the path does not match, even one that leads to this file.
    return fstat(fd_, &made) == 0 && lstat(path_.c_str(), &there) == 0 &&
           made.st_dev == there.st_dev && made.st_ino == there.st_ino;
}

} // namespace desktop
