// What several commands share: finding a stored object by its title, option values, and text
// from users quoted for printing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/printable_text.h"
#include "shell/shell_host.h"

namespace desktop
{

// The stored object with this title; nothing, with `error` set, when there is none (naming the
// closest titles there are).
std::optional<shell::ObjectRecord> StoredObject(const std::string &title, std::string &error);
// The titles of the stored objects.
std::vector<std::string> ObjectTitles();

// "on" or "off".
std::optional<bool> OnOff(std::string_view value);

using text::Quoted;

} // namespace desktop
