// Where a piece of a resource script comes from, and the error that stops compilation there.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct Location {
    std::string file;
    int line = 0;
};

// Reported as "file:line: reason", the form editors and build tools jump to.
class ScriptError : public std::runtime_error
{
  public:
    ScriptError(const Location &where, const std::string &reason)
        : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": " + reason)
    {
    }
};

} // namespace rc
