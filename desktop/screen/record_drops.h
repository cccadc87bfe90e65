// What dropping an icon of a folder window does: the object moves to another folder, or the icon
// stays where it was dropped in its own window; a folder stays on the desktop.
#pragma once

#include <optional>
#include <string>

#include "folder_contents.h"

namespace desktop::screen {

struct DropAction {
    enum class Kind {
        Nothing, // dropped where it is already (onto its own folder's icon)
        Move,    // the object goes into `folder`
        Place,   // the icon stays where it was dropped in its own window
        Refuse,  // `error` says why
    };
    Kind kind = Kind::Nothing;
    std::string folder;
    std::string error;
};

// `dragged`, out of the window of the folder `from`, dropped in the window of the folder `into`,
// onto the entry `onto` (nothing: beside every icon). A drop onto a folder's icon goes into that
// folder, any other into the window's.
DropAction DropActionFor(const FolderEntry &dragged, const std::string &from,
                         const std::string &into, const std::optional<FolderEntry> &onto);

} // namespace desktop::screen
