/*
 * Turns a window's position, size and stacking rank into one line of text and back, and keeps that
 * text in the user profile under the folder's name. Each read, write or removal takes the profile
 * lock for itself, with formatting done before it is taken and parsing after it is released. Any
 * text that breaks the format counts as no place at all.
 */
#include "folder_places.h"

#include <cstddef>
#include <span>
#include <sstream>

#include "profile/user_profile.h"

namespace desktop {
namespace {

constexpr const char *kPlacesApplication = "WPDesk:Places";
// Four numbers and a rank with room to spare: a larger entry is no place.
constexpr std::size_t kLongest = 96;
// Pixels: further than any screen reaches. A larger number is no place a window was left at.
constexpr LONG kFarthestWindow = 1 << 20;

} // namespace

std::string FormatFolderPlace(const FolderPlace &place)
{
    std::string text = std::to_string(place.x) + " " + std::to_string(place.y) + " " +
                       std::to_string(place.cx) + " " + std::to_string(place.cy);
    // A window at 10, 20 sized 300 by 200 with rank 2 becomes "10 20 300 200 open 2"; with rank 0
    // the text ends after the size.
    if (place.openRank > 0)
        text += " open " + std::to_string(place.openRank);
    return text;
}

std::optional<FolderPlace> ParseFolderPlace(const std::string &text)
{
    std::istringstream in(text);
    // The classic locale keeps the program's global locale from changing how numbers are read.
    in.imbue(std::locale::classic());
    FolderPlace place;
    // The limit itself is allowed, in both directions: 1048576 passes and 1048577 does not.
    auto far = [](LONG v) { return v < -kFarthestWindow || v > kFarthestWindow; };
    if (!(in >> place.x >> place.y >> place.cx >> place.cy) || place.cx < 1 || place.cy < 1 ||
        far(place.x) || far(place.y) || far(place.cx) || far(place.cy))
        return std::nullopt;
    std::string open;
    // When the text ends after the size, no word is read and the rank stays 0. An explicit "open
    // 0" is refused.
    if (in >> open && (open != "open" || !(in >> place.openRank) || place.openRank < 1))
        return std::nullopt;
    // Only white space may follow, so "10 20 300 200 open 2 7" is no place.
    if (!(in >> std::ws).eof())
        return std::nullopt;
    return place;
}

std::optional<FolderPlace> ReadFolderPlace(const std::string &folder)
{
    char buffer[kLongest];
    std::optional<std::size_t> size;
    {
        auto profile = profile::LockUserProfile();
        if (profile.store)
            size = profile.store->Read(kPlacesApplication, folder,
                                       std::as_writable_bytes(std::span(buffer)));
    }
    if (!size)
        return std::nullopt;
    // The text is stored without a terminating null, so its length has to come from the read.
    return ParseFolderPlace(std::string(buffer, *size));
}

bool WriteFolderPlace(const std::string &folder, const FolderPlace &place, std::string &error)
{
    std::string text = FormatFolderPlace(place);
    auto profile = profile::LockUserProfile();
    if (!profile.store) {
        error = "the desktop's profile is not open";
        return false;
    }
    if (profile.store->Write(kPlacesApplication, folder, std::as_bytes(std::span(text))))
        return true;
    error = profile.store->LastWriteError();
    return false;
}

void ForgetFolderPlace(const std::string &folder)
{
    auto profile = profile::LockUserProfile();
    if (profile.store)
        profile.store->Remove(kPlacesApplication, folder);
}

} // namespace desktop
