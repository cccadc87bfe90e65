/*
 * Starts a program with posix_spawn and talks to it through three pipes, one for each standard
 * stream. Send and ReadOutputUntil hold a conversation while it runs; Wait then feeds the
 * constructor's input, gathers what is left of both outputs and collects the exit status. The pipe
 * ends and the process id are shared state in which -1 means closed or not running. A process that
 * was not waited for is killed by the destructor.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <tuple>

extern char **environ;

namespace wpt {
namespace {

// Applies to each ReadOutputUntil or Wait call on its own, not to the life of the process.
constexpr auto kPatience = std::chrono::seconds(120);

std::vector<std::string> Environment(const std::vector<std::string> &changes)
{
    std::vector<std::string> variables;
    auto changed = [&](const std::string &entry) {
        // The name keeps its equals sign, so a change to "PATH=" does not remove "PATHS=".
        std::string name = entry.substr(0, entry.find('=') + 1);
        for (const std::string &change : changes)
            if (change.starts_with(name))
                return true;
        return false;
    };
    for (char **e = environ; *e; ++e)
        if (!changed(*e))
            variables.emplace_back(*e);
    variables.insert(variables.end(), changes.begin(), changes.end());
    return variables;
}

// The pointers lead into the strings of texts, which have to stay alive and unchanged while they
// are used. The null at the end is how posix_spawn finds the end of a list.
std::vector<char *> Pointers(std::vector<std::string> &texts)
{
    std::vector<char *> pointers;
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &args, std::string input,
                           const std::vector<std::string> &environment)
    : input_(std::move(input))
{
    int in[2], out[2], err[2];
    // O_CLOEXEC keeps the original pipe ends out of the started program, which gets only the dup2
    // copies. Otherwise it would hold the write end of its own input and never see that input end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipes";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<std::string> argv = args;
    std::vector<std::string> envp = Environment(environment);
    int rc = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(),
                         Pointers(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends. While it held a write end of the outputs, reading them
    // could never reach the end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        // Makes Wait return at once and keeps the destructor from killing or waiting for anything.
        pid_ = -1;
    }
}

ChildProcess::~ChildProcess()
{
    for (int fd : {in_, out_, err_})
        if (fd >= 0)
            close(fd);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Collects the killed process, which would otherwise remain as a zombie.
        waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::Send(const std::string &text)
{
    signal(SIGPIPE, SIG_IGN); // the child may have ended
    // A write may take only part of the text, so the loop goes on from where it stopped; an
    // interrupted write counts as 0 bytes and is tried again.
    for (std::size_t written = 0; written < text.size();) {
        ssize_t n = write(in_, text.data() + written, text.size() - written);
        if (n < 0 && errno != EINTR)
            return false;
        written += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return true;
}

bool ChildProcess::ReadOutputUntil(const std::string &part)
{
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (outputSoFar_.find(part) == std::string::npos) {
        pollfd fd = {out_, POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is worked out anew on each pass, so output that trickles in does not
        // extend the deadline.
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) == 0)
            return false;
        char buffer[4096];
        ssize_t n = read(out_, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR))
            return false;
        if (n > 0)
            outputSoFar_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

ProcessResult ChildProcess::Wait()
{
    ProcessResult outcome;
    // Output already read during a conversation comes first, and the loop below appends to it.
    outcome.out = std::move(outputSoFar_);
    if (pid_ <= 0)
        return outcome;
    signal(SIGPIPE, SIG_IGN); // the child may end without reading all of its input
    std::size_t written = 0;
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Goes on until both outputs have ended. They are read side by side because a child blocked on
    // one full pipe would never finish the other.
    while (out_ >= 0 || err_ >= 0) {
        // Closing the pipe tells the child that its input has ended; with empty input this happens
        // on the first pass.
        if (in_ >= 0 && written == input_.size()) {
            close(in_);
            in_ = -1;
        }
        // poll ignores entries with a negative descriptor and leaves their revents at 0, so closed
        // pipes can keep their places.
        pollfd fds[3] = {{in_, POLLOUT, 0}, {out_, POLLIN, 0}, {err_, POLLIN, 0}};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(fds, 3, static_cast<int>(left.count())) == 0) {
            ADD_FAILURE() << "the child process did not end in time";
            break;
        }
        if (in_ >= 0 && fds[0].revents) {
            // An error other than EINTR or EAGAIN, such as a child that stopped reading, counts
            // all input as written, so the next pass closes the pipe.
            ssize_t n = write(in_, input_.data() + written, input_.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            else if (errno != EINTR && errno != EAGAIN)
                written = input_.size();
        }
        for (auto [index, fd, text] :
             {std::tuple{1, &out_, &outcome.out}, std::tuple{2, &err_, &outcome.err}}) {
            if (*fd < 0 || !fds[index].revents)
                continue;
            char buffer[4096];
            // After a hangup this still returns what is left in the pipe, and 0 only once it is
            // empty, so no late output is lost.
            ssize_t n = read(*fd, buffer, sizeof buffer);
            if (n > 0) {
                text->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(*fd);
                *fd = -1;
            }
        }
    }
    // An output is still open here only after the timeout. The kill lets waitpid return, and a
    // death by signal is reported as exit code -1.
    if (out_ >= 0 || err_ >= 0)
        kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace wpt
