// Whether a module file may be loaded: loading runs its code, so the file and every folder above
// it must belong to this user or to root, and no one else may write them (a folder with the
// sticky bit, such as /tmp, lets others add files but not replace this one). Otherwise anyone
// who could write there could make this process run their code.
#pragma once

#include <sys/stat.h>

#include <string>

namespace modules {

// Why the module open on `fd` (whose status is `st`) may not be loaded; empty when it may.
std::string ModuleTrustProblem(int fd, const struct stat &st);

} // namespace modules
