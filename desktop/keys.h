// The keys a user can hold down while opening an object, and that the key page offers as the
// folder-closing key: the Shift keys and F1 to F12, named as the key page lists them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace desktop
{

// "Shift" or "Shift keys", "F1" to "F12", in any letter case.
std::optional<LONG> KeyFromName(std::string_view name);
// "Shift keys", "F1" to "F12"; other codes as "key 0x2C".
std::string KeyName(ULONG vkey);

// The names a user types for the keys, as completion offers them: "Shift", "F1" to "F12".
std::vector<std::string> KeyWords();

// What a user is told of a key name that is none of these.
std::string UnknownKey(std::string_view name);

} // namespace desktop
