// The class library that comes with wpdesk: the one that holds WPTessik. It is found beside the
// running wpdesk, in its build folder or its installation, so that a desktop does not depend on
// where wpdesk was built.
#pragma once

#include <string>

#include "desktop_store.h"

namespace desktop {

// What a new desktop stores for WPTessik: the library's file name, which stands for the copy
// that comes with whichever wpdesk opens the desktop.
extern const char *const kBuiltInLibraryName;

// The running wpdesk's own class library, found relative to its executable; where it should be
// in an installation when it is in neither place.
std::string BuiltInLibrary();

// The file the class manager loads for a registered class. WPTessik takes the running wpdesk's
// own library when the desktop stores the built-in name, or a path to a "wptessik.so" that is
// gone or lies in a build folder ("…/DLL/wptessik.so"), as desktops made by earlier builds do.
// Anything else is a library the user registered and is loaded as it is stored.
std::string ClassLibraryFile(const ClassEntry &entry);

} // namespace desktop
