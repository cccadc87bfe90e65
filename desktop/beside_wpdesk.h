// Files that come with wpdesk (its class library, its screen module) are found relative to the
// running wpdesk: in its installation, or in the build it was made in. Neither depends on where
// wpdesk was built or installed, so an installation works from wherever it is put.
#pragma once

#include <string>

namespace desktop {

// The file `name` in the folder `installedDir` relative to wpdesk's own folder, or else in
// `builtDir`, where the build puts it; the installed path when it is in neither place.
std::string FileBesideWpdesk(const char *installedDir, const char *builtDir, const char *name);

} // namespace desktop
