// The desktop's folder-closing key as the user profile holds it: application "WPTessik", key
// "WPTessik", four bytes with the key code. Every WPTessik object reads it at each open.
#pragma once

#include <string>

#include "base/types.h"

namespace desktop
{

// "F12", or "Shift keys (default)" while the profile has no entry.
std::string FolderClosingKeyText();

// Whether the profile holds `vkey` as the folder-closing key (Shift also while it has no entry).
// When it does not, `error` says why its write failed. Read past the platform calls, so that a
// command's record of them shows only the class's own.
bool ClosingKeyStored(LONG vkey, std::string &error);

} // namespace desktop
