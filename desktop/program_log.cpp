#include "program_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace desktop {
namespace {

// Enough for the last words of a few programs; the log and the one before it stay small.
constexpr off_t kTurnOverBytes = 256 * 1024;

// The log's file, opened to add to it; never through a link, and never waiting for a reader of
// a pipe put in its place.
int OpenFile(const std::filesystem::path &file)
{
    return open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                0600);
}

// Whether the descriptor is the regular file that `file` names now.
bool StillNamed(int fd, const std::filesystem::path &file)
{
    struct stat opened {
    }, named{};
    return fstat(fd, &opened) == 0 && lstat(file.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

std::unique_ptr<ProgramLog> ProgramLog::Open(const std::filesystem::path &directory,
                                             std::string &error)
{
    std::filesystem::path file = directory / kProgramLogName;
    int fd = OpenFile(file);
    struct stat info {};
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size > kTurnOverBytes && flock(fd, LOCK_EX) == 0) {
        // Another wpdesk may have turned it over while this one waited.
        if (StillNamed(fd, file) && rename(file.c_str(), (file.string() + ".1").c_str()) == 0) {
            close(fd);
            fd = OpenFile(file);
        } else {
            flock(fd, LOCK_UN);
        }
    }
    std::string why = fd < 0 ? std::strerror(errno) : "";
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(fd);
        fd = -1;
        why = "not a regular file";
    }
    if (fd < 0) {
        error = "cannot open the log of the programs' output " + file.string() + ": " + why;
        return nullptr;
    }
    fchmod(fd, 0600); // a log left by an earlier wpdesk becomes the user's alone too
    return std::unique_ptr<ProgramLog>(new ProgramLog(fd, file));
}

ProgramLog::~ProgramLog()
{
    close(fd_);
}

void ProgramLog::Begin(const std::string &what)
{
    char when[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = std::string("== ") + when + " " + what + "\n";
    (void)!write(fd_, line.data(), line.size()); // the program's output matters more
}

bool OutputIsShown()
{
    return isatty(STDOUT_FILENO) && isatty(STDERR_FILENO);
}

} // namespace desktop
