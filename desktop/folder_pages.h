// The "Folder" pages of a WPTessik object's settings notebook, acted on as a user does: the
// check boxes of page 1 ticked or cleared, the folder-closing key picked in the list of page 2.
#pragma once

#include <optional>
#include <string>

#include "base/types.h"

namespace desktop {

struct FolderPageChanges {
    std::optional<bool> closeOnSettings;
    std::optional<bool> closeOnRun;
    std::optional<LONG> key; // applies to every WPTessik object on the desktop
};

// Turns to page 1 of the "Folder" tab and clicks each check box that does not show the wanted
// state, then to page 2 and picks the key; each page is drawn after it is acted on unless
// `quiet`. False, with `error` set, when a page lacks what is needed or the key did not reach the
// user profile.
bool ActOnFolderPages(HWND notebook, const FolderPageChanges &wanted, bool quiet,
                      std::string &error);

} // namespace desktop
