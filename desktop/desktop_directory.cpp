/*
 * Picks the desktop directory by trying each source in turn and returning at the first one that
 * gives a path; only when all of them fail is `error` set.
 */
#include "desktop_directory.h"

#include <cstdlib>

namespace desktop
{
namespace
{

std::optional<std::filesystem::path> FromEnvironment(const char *name)
{
    // An empty variable counts as unset: with WPDESK_DIR="" the search goes on to XDG_DATA_HOME.
    const char *value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace

std::optional<std::filesystem::path> DesktopDirectory(const std::optional<std::string> &option,
                                                      std::string &error)
{
    // Taken as given, without a look at the environment.
    if (option)
        return std::filesystem::path(*option);
    if (auto dir = FromEnvironment("WPDESK_DIR"))
        return dir;
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base directory rules say.
    if (auto data = FromEnvironment("XDG_DATA_HOME"); data && data->is_absolute())
        return *data / "wpdesk";
    if (auto home = FromEnvironment("HOME"))
        return *home / ".local" / "share" / "wpdesk";
    error = "no desktop directory: give --desktop DIR or set WPDESK_DIR or HOME";
    return std::nullopt;
}

} // namespace desktop
