/*
 * Runs Xvfb as a child process for the lifetime of one object. The constructor forks, then reads
 * the display number from a pipe until a newline, the end of the pipe or the deadline; the
 * destructor ends the child and reaps it. A failed start leaves display_ empty and the reason in
 * error_.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace wpt {
namespace {

constexpr int kStartLimitMs = 10000;
constexpr int kStopLimitMs = 5000;

} // namespace

XvfbServer::XvfbServer(int width, int height)
{
    int fds[2];
    // Close-on-exec keeps both original ends out of Xvfb, which inherits just the copy made by
    // dup.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
        // The server writes its display number to the pipe's write end once it listens.
        int fd = dup(fds[1]); // without close-on-exec
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::string displayFd = std::to_string(fd);
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
        // Reached when execlp fails. The exit closes the child's write ends, so the parent reads
        // end of file instead of waiting for the deadline.
        _exit(127);
    }
    // While the parent held this end open, read could not report that the child had ended.
    close(fds[1]);
    if (pid_ < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        return;
    }
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
    for (;;) {
        // The deadline is fixed, so a number arriving in pieces does not extend the wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd in = {fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0) {
            error_ = "Xvfb did not name its display in time";
            break;
        }
        char buffer[32];
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            error_ = "Xvfb ended before it named its display (is it installed?)";
            break;
        }
        number.append(buffer, static_cast<std::size_t>(got));
        if (number.find('\n') != std::string::npos) {
            // "99\n" becomes ":99".
            display_ = ":" + number.substr(0, number.find('\n'));
            break;
        }
    }
    close(fds[0]);
}

XvfbServer::~XvfbServer()
{
    // After a timeout pid_ is still set, so a server that failed to start is stopped here too.
    if (pid_ <= 0)
        return;
    // The process's descriptor becomes readable when it ends: a wait with a limit, no sleep.
    int process = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    kill(pid_, SIGTERM);
    pollfd ended = {process, POLLIN, 0};
    if (process >= 0 && poll(&ended, 1, kStopLimitMs) <= 0)
        kill(pid_, SIGKILL);
    // Reaps the child, which would otherwise stay a zombie.
    waitpid(pid_, nullptr, 0);
    if (process >= 0)
        close(process);
}

} // namespace wpt
