#include "screen/program_ends.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "shell/shell_host.h"

namespace desktop::screen {
namespace {

bool HasEnded(pid_t pid)
{
    return shell::WaitForProgram(pid, std::chrono::milliseconds(0)).has_value();
}

} // namespace

ProgramEnds::~ProgramEnds()
{
    for (const auto &[fd, watched] : watched_)
        close(fd);
}

bool ProgramEnds::Watch(pid_t pid, HWND frame)
{
    // The shell reaps its programs itself; once it has, the number may name another process.
    if (HasEnded(pid)) {
        endedEarly_.push_back(frame);
        return true;
    }
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        if (errno != ESRCH)
            return false;
        endedEarly_.push_back(frame); // reaped between the two looks
        return true;
    }
    // Reaped between the look and the opening: the descriptor may be another process's.
    if (HasEnded(pid)) {
        close(fd);
        endedEarly_.push_back(frame);
        return true;
    }
    watched_[fd] = {pid, frame};
    return true;
}

std::vector<int> ProgramEnds::Descriptors() const
{
    std::vector<int> fds;
    for (const auto &[fd, watched] : watched_)
        fds.push_back(fd);
    return fds;
}

std::vector<HWND> ProgramEnds::Ended()
{
    std::vector<HWND> ended = std::move(endedEarly_);
    endedEarly_.clear();
    for (auto it = watched_.begin(); it != watched_.end();) {
        pollfd pfd{it->first, POLLIN, 0};
        if (poll(&pfd, 1, 0) == 1) {
            ended.push_back(it->second.frame);
            close(it->first);
            it = watched_.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

} // namespace desktop::screen
