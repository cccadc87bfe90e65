// Setup strings: "KEY=value;KEY=value;", the way objects are configured in one line.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

// The key/value pairs of a setup string, or nothing when a part has no '=' or an empty key.
std::optional<std::map<std::string, std::string>> ParseSetupString(const char *setup);

// Why `title` cannot be an object's title (or a folder's name, `what` says which): it is empty,
// blank, not UTF-8 or holds a control character. Empty when it can.
std::string TitleProblem(std::string_view title, std::string_view what = "a title");

// Why the setup string cannot be given to an object whose classes read the keys `keys`: it is
// not UTF-8, a part is not KEY=value, a key is not among them exactly as written, a ';' falls
// inside a value (it always ends one, quoted or not), or a value its key cannot take. Empty when
// it can be.
std::string SetupStringProblem(std::string_view setup, std::span<const std::string_view> keys);

} // namespace shell
