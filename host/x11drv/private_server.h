// An X server of the program's own: Xvfb on a free display that it picks itself and names
// through -displayfd (no number guessed, nothing slept), stopped by its process id when this
// goes. For pictures taken where no display is, and for the tests that play a user.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace x11drv {

class PrivateServer {
  public:
    // Starts Xvfb with one screen of width x height at 24 bits and waits until it takes
    // connections; nothing, with `error` set, when Xvfb is not installed or does not start.
    static std::unique_ptr<PrivateServer> Start(std::string &error, int width = 1024,
                                                int height = 768);
    // SIGTERM, and SIGKILL when it has not ended within a few seconds.
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    // ":42", for XOpenDisplay and DISPLAY.
    const std::string &Name() const { return name_; }

  private:
    PrivateServer(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
    pid_t pid_;
    std::string name_;
};

} // namespace x11drv
