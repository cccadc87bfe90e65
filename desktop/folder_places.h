// Where each folder window was left, as the user profile holds it: application "WPDesk:Places",
// a key per folder (its name), and as text, "x y cx cy" in the window system's pixels (counted
// from the screen's lower left corner), followed by " open N" for a window that was open when
// `run` ended, N counting the open windows from the bottom of their stacking up. Text, so that
// the entry reads alike on every machine that shares the desktop's file.
#pragma once

#include <optional>
#include <string>

#include "base/types.h"

namespace desktop {

struct FolderPlace {
    LONG x = 0, y = 0, cx = 0, cy = 0;
    int openRank = 0; // 0: closed when run ended

    bool operator==(const FolderPlace &) const = default;
};

std::string FormatFolderPlace(const FolderPlace &place);
// Nothing for a text that is no place (also a size below 1, or a rank below 0).
std::optional<FolderPlace> ParseFolderPlace(const std::string &text);

// The folder's place as stored now; nothing when none is stored or the entry is no place.
std::optional<FolderPlace> ReadFolderPlace(const std::string &folder);
// False, with `error` saying why, when the place could not be stored.
bool WriteFolderPlace(const std::string &folder, const FolderPlace &place, std::string &error);
// The folder is gone: so is its place, if one was stored.
void ForgetFolderPlace(const std::string &folder);

} // namespace desktop
