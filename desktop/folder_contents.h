// What a folder window shows: for the desktop window the other folders and then the objects of
// "Desktop", for any other folder its objects; each an entry with the icon that says what it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop_store.h"
#include "icon_places.h"
#include "shell/object_store.h"

namespace desktop {

struct FolderEntry {
    std::string title;
    std::string icon;                              // "folder", "program" or "object"
    std::optional<shell::ObjectRecord> object;     // the object as listed; nothing for a folder
    std::string folder;                            // the folder it opens; empty for an object
    std::optional<IconPlace> place = std::nullopt; // where the user left its icon in the window

    bool operator==(const FolderEntry &) const = default;
};

// In the order a listing shows them: folders as they were made, objects lowest id first. Objects
// whose class cannot be had are shown too, as plain objects, so that none goes missing. Each
// with the place its icon was left at in the folder's window, if one is kept.
std::vector<FolderEntry> FolderContents(DesktopStore &store, const std::string &folder);

} // namespace desktop
