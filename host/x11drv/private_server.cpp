/*
 * Runs an Xvfb child process for as long as its owning object lives. Start spawns it with the
 * write end of a pipe, and ReadDisplayNumber waits on the read end for the number that becomes the
 * display name. A failed spawn or a missing number gives null with the error text set. Once a
 * child exists, the failure path or the destructor hands it to Stop, which ends and reaps it.
 */
#include "x11drv/private_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

extern char **environ;

namespace x11drv {
namespace {

constexpr int kDisplayFd = 3; // where Xvfb writes its display number
constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr int kStopLimitMs = 5000;

void Stop(pid_t pid)
{
    // The process's descriptor becomes readable when it ends: a wait with a limit, no sleep.
    int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // An unreaped child keeps its pid, so neither signal can reach another process that was given
    // the same number.
    kill(pid, SIGTERM);
    pollfd ended = {process, POLLIN, 0};
    if (process >= 0 && poll(&ended, 1, kStopLimitMs) <= 0)
        kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (process >= 0)
        close(process);
}

// The display number Xvfb writes once it is ready ("42\n"); empty when it ends or takes too long.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    auto limit = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < limit) {
        pollfd pfd{fd, POLLIN, 0};
        // Recomputed each round, so signals and single bytes do not stretch the total wait.
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        limit - std::chrono::steady_clock::now())
                                        .count());
        int ready = poll(&pfd, 1, left < 0 ? 0 : left);
        if (ready < 0 && errno != EINTR)
            return {};
        if (ready <= 0) // the limit, or a signal: the loop's condition decides
            continue;
        char c;
        ssize_t n = read(fd, &c, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero is end of file: every write end is closed, so no newline can come.
        if (n <= 0)
            return {};
        if (c == '\n')
            return number;
        // The size is tested before the append, so nine digits pass and a tenth is refused.
        if (c < '0' || c > '9' || number.size() > 8)
            return {};
        number += c;
    }
    return {};
}

} // namespace

std::unique_ptr<PrivateServer> PrivateServer::Start(std::string &error, int width, int height)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Copied first, since the opens below would replace the pipe's end if it had number 0, 1 or 2.
    // The copy does not inherit close-on-exec, so it stays open in Xvfb.
    posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // -noreset: the server stays as it is when its last client goes.
    std::vector<std::string> words{
        "Xvfb",      "-displayfd", std::to_string(kDisplayFd),
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp",        "-noreset"};
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy left open, an Xvfb that dies early would give no end of file, and the
    // read would last the full 20 seconds.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        error = rc == ENOENT ? "Xvfb is not installed (Debian package xvfb)"
                             : std::string("cannot start Xvfb: ") + std::strerror(rc);
        return nullptr;
    }
    std::string number = ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        Stop(pid);
        error = "Xvfb did not start";
        return nullptr;
    }
    return std::unique_ptr<PrivateServer>(new PrivateServer(pid, ":" + number));
}

PrivateServer::~PrivateServer()
{
    Stop(pid_);
}

} // namespace x11drv
