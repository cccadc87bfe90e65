// The desktop's folder-closing key as the user profile holds it: application "WPTessik", key
// "WPTessik", four bytes with the key code. Every WPTessik object reads it at each open.
#pragma once

#include <string>

namespace desktop
{

// "F12", or "Shift keys (default)" while the profile has no entry.
std::string FolderClosingKeyText();

} // namespace desktop
