// Reads a resource script and the C headers it includes: the script's statements as tokens, and
// the #define lines of every file. From a header nothing but #define and #include "..." is read.
#pragma once

#include <string>
#include <vector>

#include "rc/expression.h"
#include "rc/lexer.h"

namespace rc {

struct Script {
    std::vector<Token> tokens;      // the script's statements
    Location end;                   // the script's last line
    Defines defines;                // a name defined twice keeps its last value
    std::vector<std::string> files; // every file read, the script first
};

// Includes are looked up beside the including file, then in `includeDirs` in order; each file
// is read once. Throws ScriptError, or std::runtime_error when the script itself is unreadable.
Script ReadScript(const std::string &path, const std::vector<std::string> &includeDirs);

} // namespace rc
