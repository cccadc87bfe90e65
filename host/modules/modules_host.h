// Host-only view of module services: the loaded-module table behind the kernel's module calls,
// for host components (the desktop, the object runtime) that load class libraries themselves.
// Same results as the public calls, without recording them. C++.
#pragma once

#include <string>

#include "base/types.h"

namespace modules {

// On failure `failName` is the file that could not be loaded, and `reason`, if given, says why.
APIRET Load(const char *file, HMODULE &hmod, std::string &failName, std::string *reason = nullptr);
APIRET Free(HMODULE hmod);
APIRET QueryHandle(const char *file, HMODULE &hmod);
APIRET QueryProcAddr(HMODULE hmod, const char *name, PFN &pfn);
APIRET QueryName(HMODULE hmod, std::string &path);

// Why this thread's last DosLoadModule failed, for a user to read; empty after one that worked.
// The kernel's return code says only what kind of failure it was.
std::string LastLoadError();

} // namespace modules
