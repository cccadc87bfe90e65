// wpdesk's command line: the input is a program's arguments separated by null bytes, and also a
// line typed into the interactive shell. Either goes through the global options and then the
// syntax of the command it names, as wpdesk reads them. The input as a name also goes through its
// printed form and back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/printable_text.h"
#include "commands/commands.h"
#include "interactive_shell.h"
#include "shell_words.h"

namespace {

void CheckFits(const desktop::CommandSyntax &syntax, const desktop::ParsedCommand &parsed)
{
    if (!parsed.help && parsed.arguments.size() > syntax.arguments.size())
        std::abort(); // more arguments than the command takes
}

void Parse(const std::vector<std::string> &words)
{
    std::vector<std::string> rest;
    std::string error;
    if (!desktop::ParseGlobalOptions(words, rest, error) || rest.empty())
        return;
    std::span<const std::string> arguments(rest.begin() + 1, rest.end());
    const desktop::Command *command = desktop::FindCommand(desktop::DesktopCommands(), rest[0]);
    const desktop::CommandSyntax *syntax = command ? &command->syntax
                                           : rest[0] == desktop::ShellSyntax().name
                                               ? &desktop::ShellSyntax()
                                               : nullptr;
    if (!syntax)
        return;
    if (auto parsed = desktop::ParseCommand(*syntax, arguments, error))
        CheckFits(*syntax, *parsed);
}

std::vector<std::string> SplitAtNulls(const std::string &text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        words.push_back(text.substr(start, end - start));
    words.push_back(text.substr(start));
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    Parse(SplitAtNulls(text));
    std::string error;
    if (auto words = desktop::SplitWords(text.substr(0, text.find('\n')), error))
        Parse(*words);
    // Whatever a listing prints as a name reads back to that name.
    if (text::Unquoted(text::Quoted(text), error) != text)
        std::abort();
    return 0;
}
