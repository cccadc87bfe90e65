// Completion of a command line: command names, options, and the values an argument takes (the
// desktop's titles, its classes, the key names, a view or a choice), the same for the shell's Tab
// and for a shell's programmable completion of wpdesk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

namespace desktop {

class Session;

class Completer {
  public:
    // `commands` are the commands of the line's first word; `session` (which may be null) is
    // the desktop whose titles and classes complete arguments.
    Completer(std::vector<const CommandSyntax *> commands, Session *session);

    // The whole words, unquoted, that can end the line whose finished words are `before` and
    // whose last word so far is `prefix`; in the order the desktop and the
    // tables give them, each once, leaving out words that hold control characters.
    std::vector<std::string> Candidates(const std::vector<std::string> &before,
                                        std::string_view prefix) const;

  private:
    std::vector<std::string> Values(std::string_view placeholder) const;

    std::vector<const CommandSyntax *> commands_;
    Session *session_;
};

// The candidates' longest common beginning.
std::string CommonPrefix(const std::vector<std::string> &candidates);

} // namespace desktop
