// A window manager from the machine's packages (twm, openbox) on a test's own X server, started
// before the program under test connects and stopped by its process id.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace wpt {

class WindowManagerProcess {
  public:
    // Starts `name` on the display and waits until it frames a window that is mapped. Nothing
    // when it cannot be had: `missing` says it is not installed, else `error` says why.
    static std::unique_ptr<WindowManagerProcess>
    Start(const std::string &name, const std::string &display, bool &missing, std::string &error);
    ~WindowManagerProcess();
    WindowManagerProcess(const WindowManagerProcess &) = delete;
    WindowManagerProcess &operator=(const WindowManagerProcess &) = delete;

  private:
    explicit WindowManagerProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_;
};

} // namespace wpt
