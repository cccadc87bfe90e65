// What a user most likely meant by a name that names nothing: the closest existing names, as
// a hint on the error line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Up to three of `names` near `name`, nearest first: a few letters typed wrong, left out, added
// or swapped, or `name` being a part of it, letter case aside.
std::vector<std::string> ClosestNames(std::string_view name, std::span<const std::string> names);

// "; did you mean "Clock" or "Clocks"?" (names quoted as listings print them, or as they are
// when `quote` is false); empty when no name is near.
std::string DidYouMean(std::string_view name, std::span<const std::string> names,
                       bool quote = true);

} // namespace desktop
