// Runs a program as a separate process, the way a user or the shell starts one: an argument
// vector, no shell in between.
#pragma once

#include <string>
#include <vector>

namespace wpt {

struct ProcessResult {
    int exitCode = -1; // -1 when the program could not be started or did not exit normally
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string> &argv);

} // namespace wpt
