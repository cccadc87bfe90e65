// A virtual X server of the test's own: Xvfb on a free display that it picks itself and names
// through -displayfd, so that no display number is guessed and nothing sleeps. Stopped by its
// process id when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace wpt {

class XvfbServer {
  public:
    // Starts Xvfb with one screen of width x height at 24 bits; Ok() tells whether it came up.
    XvfbServer(int width = 1024, int height = 768);
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool Ok() const { return !display_.empty(); }
    // ":N", for XOpenDisplay; empty when the server did not start.
    const std::string &Display() const { return display_; }
    // Why it did not start.
    const std::string &Error() const { return error_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

} // namespace wpt
