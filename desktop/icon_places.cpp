/*
 * Keeps where the icons of each folder window were left, as text with one line per icon, in the
 * user profile under the folder's name. Objects are recorded by id and folders by name. Reading
 * skips a line that does not parse and keeps the rest. Writing replaces the folder's whole entry,
 * so the caller has to pass every place that should remain.
 */
#include "icon_places.h"

#include <cstddef>
#include <span>
#include <sstream>
#include <vector>

#include "profile/user_profile.h"

namespace desktop {
namespace {

constexpr const char *kIconsApplication = "WPDesk:Icons";
// Pixels: further than any window reaches. A larger number is no place an icon was left at.
constexpr LONG kFarthestIcon = 1 << 20;

// Both coordinates must lie from 0 to 1048576 inclusive; a negative one is refused.
bool Near(const IconPlace &place)
{
    return place.x >= 0 && place.y >= 0 && place.x <= kFarthestIcon && place.y <= kFarthestIcon;
}

} // namespace

std::string FormatIconPlaces(const IconPlaces &places)
{
    std::string text;
    for (const auto &[id, place] : places.objects)
        text += "object " + std::to_string(id) + " " + std::to_string(place.x) + " " +
                std::to_string(place.y) + "\n";
    // The name goes last because it may contain spaces: "folder 40 60 My Tools".
    for (const auto &[name, place] : places.folders)
        text +=
            "folder " + std::to_string(place.x) + " " + std::to_string(place.y) + " " + name + "\n";
    return text;
}

IconPlaces ParseIconPlaces(const std::string &text)
{
    IconPlaces places;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        std::string kind;
        IconPlace place;
        if (!(in >> kind))
            continue;
        if (kind == "object") {
            shell::ObjectId id = 0;
            // Nothing but white space may follow the third number. If an id appears on two valid
            // lines, the later one wins.
            if (in >> id >> place.x >> place.y && (in >> std::ws).eof() && Near(place))
                places.objects[id] = place;
        } else if (kind == "folder") {
            std::string name;
            // Exactly one space is taken off and the rest of the line is the name as it stands, so
            // a name that begins with a space survives the round trip.
            if (in >> place.x >> place.y && in.get() == ' ' && std::getline(in, name) &&
                !name.empty() && Near(place))
                places.folders[name] = place;
        }
    }
    return places;
}

IconPlaces ReadIconPlaces(const std::string &folder)
{
    std::string text;
    {
        auto profile = profile::LockUserProfile();
        if (!profile.store)
            return {};
        // Size and Read run under the same lock, so the buffer still fits the entry when it is
        // read. A missing or empty entry means no places.
        auto size = profile.store->Size(kIconsApplication, folder);
        if (!size || *size == 0)
            return {};
        std::vector<std::byte> buffer(*size);
        auto read = profile.store->Read(kIconsApplication, folder, buffer);
        if (!read)
            return {};
        text.assign(reinterpret_cast<const char *>(buffer.data()), *read);
    }
    return ParseIconPlaces(text);
}

bool WriteIconPlaces(const std::string &folder, const IconPlaces &places, std::string &error)
{
    std::string text = FormatIconPlaces(places);
    auto profile = profile::LockUserProfile();
    if (!profile.store) {
        error = "the desktop's profile is not open";
        return false;
    }
    // With no places left the entry is removed instead of being stored empty. A Remove that
    // returns false still counts as success when no write error is recorded.
    bool written = text.empty() ? (profile.store->Remove(kIconsApplication, folder) ||
                                   profile.store->LastWriteError().empty())
                                : profile.store->Write(kIconsApplication, folder,
                                                       std::as_bytes(std::span(text)));
    if (written)
        return true;
    error = profile.store->LastWriteError();
    return false;
}

} // namespace desktop
