#include "lock_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace desktop
{

int OpenLockFile(const std::filesystem::path &file, std::string &error)
{
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        error = file.string() + ": " +
                (errno == ELOOP ? "it is a symbolic link, which wpdesk does not follow"
                                : std::strerror(errno));
    return fd;
}

} // namespace desktop
