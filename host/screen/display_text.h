// Text of the window system as the screen shows it. Window texts are 8-bit; text that is valid
// UTF-8 (what the desktop writes) is shown as it is, but for the controls and invisible format
// characters, which are shown as the escapes a listing prints; every other byte is read as a
// letter of code page 437, the system's own code page, so that pango always gets valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace screen {

std::string DisplayText(std::string_view text);

} // namespace screen
