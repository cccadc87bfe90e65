// Where the user left icons in a folder's window, as the user profile holds it: application
// "WPDesk:Icons", a key per folder (its name), and as text one line per icon: "object ID X Y" for
// an object, "folder X Y NAME" for a folder's icon in the desktop window. X and Y are the top left
// corner of the icon's cell in pixels from the top left of the window's icons, as they lie
// unscrolled. Text, so that the entry reads alike on every machine that shares the desktop's
// file; an object that left the folder leaves its line behind without effect.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/types.h"
#include "shell/object_store.h"

namespace desktop {

struct IconPlace {
    LONG x = 0, y = 0;

    bool operator==(const IconPlace &) const = default;
};

struct IconPlaces {
    std::map<shell::ObjectId, IconPlace> objects;
    std::map<std::string, IconPlace> folders;

    bool operator==(const IconPlaces &) const = default;
};

std::string FormatIconPlaces(const IconPlaces &places);
// The lines that are places; any other line is passed over.
IconPlaces ParseIconPlaces(const std::string &text);

// The places kept for the folder's window; none when none are stored or they cannot be read.
IconPlaces ReadIconPlaces(const std::string &folder);
// False, with `error` saying why, when the places could not be stored.
bool WriteIconPlaces(const std::string &folder, const IconPlaces &places, std::string &error);

} // namespace desktop
