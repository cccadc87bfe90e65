// The WPTessik class interface as the desktop reaches it: through the class data record that the
// class library exports, found by the module handle of the library that holds the class. The
// desktop never links the library.
#pragma once

#include <optional>
#include <string>

#include "wptessik.h"

namespace desktop {

// The object's folder-close flags; nothing for an object that is no WPTessik.
std::optional<ULONG> QueryFolderClose(WPObject *obj);
// Gives the object these flags, as its option page does; false for an object that is no WPTessik.
bool SetFolderClose(WPObject *obj, ULONG flags);

// The flags as the option page names them: "opening settings notebook, executing program",
// "nothing" when none is set.
std::string FolderCloseText(ULONG flags);

// The check boxes of the option page.
extern const char *const kCloseOnSettingsText;
extern const char *const kCloseOnRunText;

} // namespace desktop
