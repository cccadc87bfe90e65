// An X server of the desktop's own, for pictures when there is no display: Xvfb on a free display
// number (it names the number it took), stopped by its process id when this goes.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace desktop::screen {

class PrivateDisplay {
  public:
    // Starts Xvfb and waits until it takes connections; nothing, with `error` set, when Xvfb is
    // not installed or does not start.
    static std::unique_ptr<PrivateDisplay> Start(std::string &error);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    // ":42", for XOpenDisplay.
    const std::string &Name() const { return name_; }

  private:
    PrivateDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
    pid_t pid_;
    std::string name_;
};

} // namespace desktop::screen
