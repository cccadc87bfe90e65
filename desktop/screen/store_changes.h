// Commits to the desktop's database by any process, as descriptors that become readable: the
// screen's folder windows then show what the store holds now.
//
// A commit of a process that keeps the desktop open reaches only the write-ahead log, and the
// log is written before the commit is visible to readers: the write that wakes the screen can
// come before what it wrote can be read. After each write, the store's data version is therefore
// followed for a short while, and a commit that becomes visible later still counts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "desktop_store.h"

namespace desktop::screen {

class StoreChanges {
  public:
    // Watches the database files in the desktop's directory; nothing when the system cannot.
    static std::unique_ptr<StoreChanges> Watch(DesktopStore &store);
    ~StoreChanges();
    StoreChanges(const StoreChanges &) = delete;
    StoreChanges &operator=(const StoreChanges &) = delete;

    std::vector<int> Descriptors() const { return {watchFd_, timerFd_}; }
    // Whether the database was written since the last call; reads what the descriptors hold.
    bool Changed();

  private:
    StoreChanges(DesktopStore &store, int watchFd, int timerFd);
    // Whether a database file was written, or too much was written to tell.
    bool FilesWritten();
    // Follows the data version from now on for a while (again: from now on).
    void Follow();
    void StopFollowing();

    DesktopStore &store_;
    int watchFd_;
    int timerFd_;
    int ticksLeft_ = 0;
    std::optional<std::int64_t> version_;
};

} // namespace desktop::screen
