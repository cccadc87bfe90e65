/*
 * Prints, one to a line, the words that can end a wpdesk command line handed over as a single
 * argument. The line is split into words and the global options are taken out; Completer handles
 * the rest, unless a global option itself is being typed. A line that cannot be completed prints
 * nothing and still ends with kExitOk.
 */
#include "completion_command.h"

#include <filesystem>
#include <iostream>

#include "completion.h"
#include "desktop_directory.h"
#include "outcome.h"
#include "session.h"
#include "shell_words.h"

namespace desktop {
namespace {

// The desktop the line names, when there is one; completing never makes a desktop.
std::unique_ptr<Session> ExistingDesktop(const GlobalOptions &globals)
{
    std::string error;
    auto directory = DesktopDirectory(globals.desktop, error);
    std::error_code ec;
    // A missing file shows up in ec and not as size 0, so both are tested before the session is
    // opened.
    if (!directory || std::filesystem::file_size(*directory / "desktop.db", ec) == 0 || ec)
        return nullptr;
    return Session::Open({.directory = *directory}, error);
}

} // namespace

const char *const kCompleteCommand = "__complete";

int RunCompletion(const std::vector<std::string> &arguments,
                  const std::vector<const CommandSyntax *> &commands)
{
    LineWords read = ReadWords(arguments.size() > 1 ? arguments[1] : "");
    if (read.comment || read.openEscape || read.words.empty())
        return kExitOk;
    // With no word under way the prefix is empty, which every candidate matches.
    std::string prefix = read.inWord ? read.last : "";
    std::vector<std::string> words(read.words.begin() + 1, read.words.end()); // past "wpdesk"
    std::vector<std::string> rest;
    std::string error;
    auto globals = ParseGlobalOptions(words, rest, error);
    if (!globals) // an option's value is being typed, or the options are wrong
        return kExitOk;
    std::vector<std::string> candidates;
    if (rest.empty() && prefix.starts_with('-')) {
        for (std::string_view name : GlobalOptionNames())
            if (name.starts_with(prefix))
                candidates.emplace_back(name);
    } else {
        // A command name completes without the desktop, so none is opened for it.
        std::unique_ptr<Session> session = rest.empty() ? nullptr : ExistingDesktop(*globals);
        candidates = Completer(commands, session.get()).Candidates(rest, prefix);
    }
    for (const std::string &candidate : candidates)
        std::cout << candidate << "\n";
    return kExitOk;
}

} // namespace desktop
