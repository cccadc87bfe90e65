/*
 * Carries a stop signal to the event loop through a pipe: the handler writes one byte, and nothing
 * here reads it back, so the read end stays readable once a stop was asked for. Install stores the
 * write end before it sets the handlers, and the destructor restores the old handlers before it
 * clears and closes that end.
 */
#include "screen/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop::screen {
namespace {

// The write end for the handler; one session per process.
volatile sig_atomic_t g_writeFd = -1;

void AskToStop(int)
{
    // The signal can land between a failed call and the check of its errno, which write may
    // change.
    int saved = errno;
    char byte = 1;
    if (g_writeFd >= 0)
        (void)!write(g_writeFd, &byte, 1); // a full pipe has said it already
    errno = saved;
}

} // namespace

std::unique_ptr<StopSignals> StopSignals::Install(std::string &error)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot wait for signals: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<StopSignals> stop(new StopSignals(fds[0], fds[1]));
    g_writeFd = fds[1];
    struct sigaction action {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGINT, &action, &stop->previousInt_) != 0 ||
        sigaction(SIGTERM, &action, &stop->previousTerm_) != 0 ||
        sigaction(SIGHUP, nullptr, &stop->previousHup_) != 0 ||
        // Under nohup the terminal's closing is not meant to end run.
        (stop->previousHup_.sa_handler != SIG_IGN && sigaction(SIGHUP, &action, nullptr) != 0)) {
        error = std::string("cannot handle signals: ") + std::strerror(errno);
        return nullptr;
    }
    return stop;
}

StopSignals::~StopSignals()
{
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGHUP, &previousHup_, nullptr);
    g_writeFd = -1;
    close(readFd_);
    close(writeFd_);
}

bool StopSignals::Asked() const
{
    pollfd pfd{readFd_, POLLIN, 0};
    // A timeout of 0 looks without waiting.
    return poll(&pfd, 1, 0) == 1;
}

} // namespace desktop::screen
