// Setup strings: "KEY=value;KEY=value;", the way objects are configured in one line.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace shell {

// The key/value pairs of a setup string, or nothing when a part has no '=' or an empty key.
std::optional<std::map<std::string, std::string>> ParseSetupString(const char *setup);

} // namespace shell
