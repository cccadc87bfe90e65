// The command line: the options before the command word, and each command's own arguments and
// options as its table entry describes them.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop
{

struct OptionSyntax {
    std::string_view name;           // "--view"
    std::string_view value;          // "VIEW"; empty for an option that takes no value
    std::string_view help;           // wrapped to the width of the help
    std::string_view shortName = {}; // "-q", the same option
};

struct CommandSyntax {
    std::string_view name;
    // Positional arguments in order; a name in brackets ("[FOLDER]") may be left out.
    std::vector<std::string_view> arguments = {};
    std::vector<OptionSyntax> options = {};
    std::string_view summary = {}; // one line
    std::string_view details = {};
};

struct ParsedCommand {
    std::vector<std::string> arguments;
    std::map<std::string, std::string, std::less<>> options;
    bool help = false;

    std::optional<std::string> Option(std::string_view name) const;
    bool Has(std::string_view name) const { return options.find(name) != options.end(); }
};

// The command's option `name` ("--view"), or null.
const OptionSyntax *FindOption(const CommandSyntax &syntax, std::string_view name);

// `words` are what follows the command word. "--name=value" and "--name value" both work;
// "--" ends the options. Nothing, with `error` set, when the words do not fit the command.
// Arguments and option values that name an object or a folder (OBJECT, TITLE, FOLDER, NAME,
// WINDOW) are names: one given in double quotes is read as listings print names, with escapes
// (text::Unquoted), so that any name a listing shows can be given back as it is shown.
std::optional<ParsedCommand> ParseCommand(const CommandSyntax &syntax,
                                          std::span<const std::string> words, std::string &error);

// Help is written for a terminal of this many columns.
constexpr std::size_t kHelpColumns = 80;

// "open OBJECT [--view VIEW] [--hold KEY]", for a line that has `lead` columns before it; a
// usage too long for the line goes on below, under the first argument.
std::string UsageLine(const CommandSyntax &syntax, std::size_t lead = 0);
// The usage line, the summary, the details and one line per option.
std::string HelpText(const CommandSyntax &syntax);

struct GlobalOptions {
    std::optional<std::string> desktop;
    bool trace = false;
    bool spy = false;
    bool quiet = false; // no window lists or drawings
    bool help = false;
    bool version = false;
    std::chrono::milliseconds wait{10000};
};

// The options before the command word; `rest` receives the command word and what follows it.
std::optional<GlobalOptions> ParseGlobalOptions(std::span<const std::string> words,
                                                std::vector<std::string> &rest, std::string &error);
// "Global options (before the command):" and one line per option.
std::string GlobalOptionsHelp();
// The global options' names, for completion.
std::vector<std::string_view> GlobalOptionNames();

} // namespace desktop
