// Where the folder windows are left while run is up. The places stored are read when run starts;
// a window that closes, and every window still open when run ends, changes them in memory; what
// changed is stored under the desktop's write lock, which the event loop never waits for: when a
// window closes, only if the lock is free at once, else when run ends.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "folder_places.h"
#include "session.h"

namespace desktop::screen {

class RememberedPlaces {
  public:
    // The places stored for the folders.
    explicit RememberedPlaces(const std::vector<std::string> &folders);

    std::optional<FolderPlace> Of(const std::string &folder) const;
    // The folders whose windows were open when run last ended, from the bottom up.
    std::vector<std::string> OpenWhenLastEnded() const;

    // The folder's window closed there.
    void Closed(const std::string &folder, FolderPlace place);
    // Run ends with these folders' windows open (top first), each where it lies; every other
    // folder's window is closed.
    void EndWithOpen(const std::vector<std::pair<std::string, FolderPlace>> &topFirst);

    // The folders whose places changed since they were last stored.
    std::vector<std::string> Unstored() const;
    // Stores what changed, under the write lock (without `wait` only when it is free at once),
    // for the folders that are still there. False, with `error` saying why, when some of it could
    // not be stored; that stays to be stored.
    bool Store(Session &session, bool wait, std::string &error);

  private:
    void Set(const std::string &folder, FolderPlace place);

    std::map<std::string, FolderPlace> places_;
    std::set<std::string> unstored_;
};

} // namespace desktop::screen
