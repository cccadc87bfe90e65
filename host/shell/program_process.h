// Starting a program object's program as a process of its own, without a shell, and keeping
// track of it until it ends. Host-internal.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/object_state.h"

namespace shell {

// The parameters as separate arguments: split on blanks, with double quotes grouping blanks into
// an argument ("a b" c gives `a b` and `c`; "" gives an empty argument).
std::vector<std::string> SplitParameters(const std::string &parameters);

// Starts the program (found on the search path when its name has no '/') with its parameters,
// in its startup directory when one is set. Every started process is reaped when it ends, so
// none is left behind as a zombie. Nothing when the program cannot be started.
std::optional<pid_t> StartProgram(const ProgramDetails &details);

} // namespace shell
