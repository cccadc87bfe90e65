// The programs the screen's running views stand for, each watched through a descriptor that
// becomes readable when its process ends, so that the event loop sleeps until one does.
#pragma once

#include <sys/types.h>

#include <map>
#include <vector>

#include "base/types.h"

namespace desktop::screen {

class ProgramEnds {
  public:
    ProgramEnds() = default;
    ProgramEnds(const ProgramEnds &) = delete;
    ProgramEnds &operator=(const ProgramEnds &) = delete;
    ~ProgramEnds();

    // Watches the process of the running view `frame`. False when it cannot be watched (the
    // system has no process descriptors); a process that has ended already counts as watched and
    // is reported by the next Ended().
    bool Watch(pid_t pid, HWND frame);
    // The descriptors to wait on.
    std::vector<int> Descriptors() const;
    // The views whose processes have ended since the last call; their descriptors are closed.
    std::vector<HWND> Ended();
    bool Empty() const { return watched_.empty(); }

  private:
    struct Watched {
        pid_t pid = 0;
        HWND frame = 0;
    };
    std::map<int, Watched> watched_; // by descriptor
    std::vector<HWND> endedEarly_;
};

} // namespace desktop::screen
