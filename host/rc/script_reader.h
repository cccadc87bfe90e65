// Reads a resource script and the C headers it includes: the script's statements as tokens, and
// the #define lines of every file. From a header nothing but #define and #include "..." is read.
// The script and its headers come from files or, for a caller that has them, from memory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rc/expression.h"
#include "rc/lexer.h"

namespace rc {

struct Script {
    std::vector<Token> tokens;      // the script's statements
    Location end;                   // the script's last line
    Defines defines;                // a name defined twice keeps its last value
    std::vector<std::string> files; // the path of every file read, the script first
};

// A file of the script: `path` names it in errors and is where its own includes are looked up
// from; the files of one `identity` are read once, however they are named.
struct SourceFile {
    std::string path;
    std::string identity;
    std::string content;
};

// The header that an #include at `where` names, or nullopt when there is none. Throws
// ScriptError when the header exists but cannot be read.
using IncludeResolver =
    std::function<std::optional<SourceFile>(const std::string &name, const Location &where)>;

// Throws ScriptError at the first line that is not well formed.
Script ReadScriptText(const SourceFile &script, const IncludeResolver &resolve);

// The script file at `path`. Includes are looked up beside the including file, then in
// `includeDirs` in order. Throws ScriptError, or std::runtime_error when the script itself is
// unreadable.
Script ReadScript(const std::string &path, const std::vector<std::string> &includeDirs);

} // namespace rc
