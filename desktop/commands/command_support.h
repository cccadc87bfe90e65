// What several commands share: finding a stored object by its title, and option values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/shell_host.h"

namespace desktop
{

// The stored object with this title; nothing, with `error` set, when there is none.
std::optional<shell::ObjectRecord> StoredObject(const std::string &title, std::string &error);

// "on" or "off".
std::optional<bool> OnOff(std::string_view value);

std::string Quoted(const std::string &text);

} // namespace desktop
