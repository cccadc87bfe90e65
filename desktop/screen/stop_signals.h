// SIGINT, SIGTERM and SIGHUP (the terminal run was started from has closed) as a request to end
// the screen session cleanly: while an instance lives, each makes its descriptor readable instead
// of ending the process, so that the event loop wakes, closes the windows and saves the objects.
#pragma once

#include <csignal>
#include <memory>
#include <string>

namespace desktop::screen {

class StopSignals {
  public:
    // Nothing, with `error` set, when the pipe or the handlers cannot be had.
    static std::unique_ptr<StopSignals> Install(std::string &error);
    // The handlers the process had before come back.
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    int Descriptor() const { return readFd_; }
    // A stop was asked for.
    bool Asked() const;

  private:
    StopSignals(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {}
    int readFd_;
    int writeFd_;
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    struct sigaction previousHup_ {};
};

} // namespace desktop::screen
