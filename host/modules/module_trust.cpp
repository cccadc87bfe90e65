#include "modules/module_trust.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace modules {
namespace {

std::string Mode(mode_t mode)
{
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode & 07777));
    return octal;
}

// Why the file or folder `what` with status `st` lets someone other than this user or root
// change it; empty when it does not.
std::string OwnershipProblem(const std::string &what, const struct stat &st)
{
    if (st.st_uid != geteuid() && st.st_uid != 0)
        return what + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    bool sticky = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !sticky)
        return what + " may be written by others (mode " + Mode(st.st_mode) + ")";
    return "";
}

} // namespace

std::string ModuleTrustProblem(int fd, const struct stat &st)
{
    if (std::string problem = OwnershipProblem("the file", st); !problem.empty())
        return problem;
    // The folders of the file that is open, wherever the path given to it led.
    std::error_code ec;
    std::filesystem::path file =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec || !file.is_absolute())
        return "cannot tell which folder the file is in: " + ec.message();
    for (std::filesystem::path folder = file.parent_path();; folder = folder.parent_path()) {
        struct stat status {};
        if (lstat(folder.c_str(), &status) != 0)
            return "cannot check the folder " + folder.string() + ": " + std::strerror(errno);
        std::string problem = OwnershipProblem("its folder " + folder.string(), status);
        if (!problem.empty())
            return problem;
        if (folder == folder.root_path())
            return "";
    }
}

} // namespace modules
