/*
 * Runs a program as the child of a pseudo-terminal and keeps what it prints in one growing string.
 * Typing writes to the test's end of the terminal. Reading goes through ReadSome, which appends to
 * shown_, while consumed_ marks how far WaitFor and Rest have handed that text out. Wait drains
 * the output through Rest before it reaps the child, and the destructor kills and reaps a child
 * that has not been reaped by then.
 */
#include "terminal_process.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace wpt {

TerminalProcess::TerminalProcess(const std::vector<std::string> &argv)
{
    // The pointers borrow the strings of `argv`, so the list ends with a null and is ready before
    // the fork.
    std::vector<char *> pointers;
    for (const std::string &arg : argv)
        pointers.push_back(const_cast<char *>(arg.c_str()));
    pointers.push_back(nullptr);
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = 200; // wide enough that no line is wrapped
    pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        execv(pointers[0], pointers.data());
        // Reached only when execv fails; _exit skips the exit handlers the child inherited from
        // the test process.
        _exit(127);
    }
    if (pid_ < 0)
        ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
}

TerminalProcess::~TerminalProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0)
        close(terminal_);
}

void TerminalProcess::Type(const std::string &keys)
{
    // Keys typed before the line editor takes the terminal would be read as a line; the editor
    // shows its prompt a moment before.
    for (int i = 0; i < 2000; ++i) {
        termios modes{};
        if (tcgetattr(terminal_, &modes) != 0 || !(modes.c_lflag & ICANON))
            break;
        // 2000 rounds of 10 ms wait about 20 seconds, after which the keys are typed anyway.
        usleep(10 * 1000);
    }
    TypePlain(keys);
}

void TerminalProcess::TypePlain(const std::string &keys)
{
    std::size_t done = 0;
    while (done < keys.size()) {
        ssize_t n = write(terminal_, keys.data() + done, keys.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ADD_FAILURE() << "cannot type: " << std::strerror(errno);
            return;
        }
        // A write may take only part of the keys; the loop goes on after the part taken.
        done += static_cast<std::size_t>(n);
    }
}

bool TerminalProcess::ReadSome(std::chrono::milliseconds patience)
{
    pollfd poll_fd{.fd = terminal_, .events = POLLIN, .revents = 0};
    if (poll(&poll_fd, 1, static_cast<int>(patience.count())) <= 0)
        return false;
    char buffer[4096];
    ssize_t n = read(terminal_, buffer, sizeof buffer);
    if (n <= 0) // EIO once the process and its terminal are gone
        return false;
    shown_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool TerminalProcess::WaitFor(const std::string &part, std::chrono::milliseconds patience)
{
    auto deadline = std::chrono::steady_clock::now() + patience;
    while (true) {
        // All unconsumed text is searched again after each read, so a `part` split over two reads
        // is still found.
        if (auto at = shown_.find(part, consumed_); at != std::string::npos) {
            consumed_ = at + part.size();
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadSome(left))
            return false;
    }
}

std::string TerminalProcess::Rest()
{
    // The 20 seconds limit each silence, not the whole read.
    while (ReadSome(std::chrono::seconds(20))) {
    }
    std::string rest = shown_.substr(consumed_);
    consumed_ = shown_.size();
    return rest;
}

int TerminalProcess::Wait()
{
    Rest();
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            // With the child reaped, its number may be reused, so the destructor must not signal
            // it.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(100 * 1000);
    }
    return -1;
}

} // namespace wpt
