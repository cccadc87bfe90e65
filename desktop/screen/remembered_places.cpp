/*
 * Keeps the folder windows' places in memory and writes back only those that changed. Each change
 * goes through Set, which updates the place and marks its folder unstored; Store later writes the
 * marked folders under the write lock and clears their marks. A mark outlives a failed write, so a
 * later Store tries that folder again.
 */
#include "screen/remembered_places.h"

#include <algorithm>

#include "base/printable_text.h"

namespace desktop::screen {

RememberedPlaces::RememberedPlaces(const std::vector<std::string> &folders)
{
    for (const std::string &folder : folders)
        if (auto place = ReadFolderPlace(folder))
            places_[folder] = *place;
}

std::optional<FolderPlace> RememberedPlaces::Of(const std::string &folder) const
{
    auto it = places_.find(folder);
    return it == places_.end() ? std::nullopt : std::optional(it->second);
}

std::vector<std::string> RememberedPlaces::OpenWhenLastEnded() const
{
    std::vector<std::pair<int, std::string>> open;
    for (const auto &[folder, place] : places_)
        if (place.openRank > 0)
            open.emplace_back(place.openRank, folder);
    // Rank 1 is the bottom window, so ascending order gives bottom to top; equal ranks fall back
    // to the folder's name.
    std::sort(open.begin(), open.end());
    std::vector<std::string> folders;
    for (auto &[rank, folder] : open)
        folders.push_back(std::move(folder));
    return folders;
}

void RememberedPlaces::Set(const std::string &folder, FolderPlace place)
{
    auto it = places_.find(folder);
    // An unchanged place is not marked, so Store has nothing to write for it and may not need the
    // lock at all.
    if (it != places_.end() && it->second == place)
        return;
    places_[folder] = place;
    unstored_.insert(folder);
}

void RememberedPlaces::Closed(const std::string &folder, FolderPlace place)
{
    place.openRank = 0;
    Set(folder, place);
}

void RememberedPlaces::EndWithOpen(const std::vector<std::pair<std::string, FolderPlace>> &topFirst)
{
    for (const auto &entry : places_) {
        const std::string &folder = entry.first;
        // Closed only overwrites a key that is already in the map, so this loop's iterator stays
        // valid.
        if (entry.second.openRank > 0 &&
            std::none_of(topFirst.begin(), topFirst.end(),
                         [&](const auto &open) { return open.first == folder; }))
            Closed(folder, entry.second);
    }
    // With A above B, A gets rank 2 and B rank 1, and OpenWhenLastEnded then returns B, A. Ranks
    // start at 1 because 0 means closed.
    int rank = static_cast<int>(topFirst.size());
    for (const auto &[folder, place] : topFirst) {
        FolderPlace open = place;
        open.openRank = rank--;
        Set(folder, open);
    }
}

std::vector<std::string> RememberedPlaces::Unstored() const
{
    return {unstored_.begin(), unstored_.end()};
}

bool RememberedPlaces::Store(Session &session, bool wait, std::string &error)
{
    if (unstored_.empty())
        return true;
    auto lock = session.LockForWriting(
        error, wait ? session.Options().wait : std::chrono::milliseconds(0), nullptr);
    if (!lock)
        return false;
    session.BeginChanges();
    // A copy, because the loop erases from unstored_ and a failed commit needs the full set back.
    const std::set<std::string> attempted = unstored_;
    bool stored = true;
    for (const std::string &folder : attempted) {
        // A folder deleted meanwhile leaves no place behind.
        std::string why;
        if (session.Store().HasFolder(folder) &&
            !WriteFolderPlace(folder, places_.at(folder), why)) {
            error = "cannot store where the window of " + text::Quoted(folder) + " was: " + why;
            stored = false;
            continue;
        }
        unstored_.erase(folder);
    }
    std::string commitError;
    if (!session.CommitChanges(commitError)) {
        error = "cannot store where the folder windows were: " + commitError;
        unstored_ = attempted; // nothing of it reached the file
        return false;
    }
    return stored;
}

} // namespace desktop::screen
