// Where a desktop lives: the directory named with --desktop, else $WPDESK_DIR, else the user's
// own under $XDG_DATA_HOME (by default ~/.local/share).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace desktop
{

std::optional<std::filesystem::path> DesktopDirectory(const std::optional<std::string> &option,
                                                      std::string &error);

} // namespace desktop
