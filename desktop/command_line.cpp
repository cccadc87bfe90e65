/*
 * Parses the command line in two passes and writes the help. ParseGlobalOptions takes the words up
 * to the first one without a leading dash and hands on the rest; ParseCommand then fits what
 * follows the command word to that command's syntax table, from which the usage and option lines
 * are also made. No state is kept between calls: each parser returns its result, or nothing with
 * `error` set.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>

#include "base/printable_text.h"
#include "wrapped_text.h"
namespace desktop
{
namespace
{

bool IsOptional(std::string_view argument)
{
    return argument.starts_with('[');
}

// Unlike the overload for a whole command, this one takes short names too. An option without a
// short name must not match an empty `name`, hence the test for one.
const OptionSyntax *FindOption(std::span<const OptionSyntax> options, std::string_view name)
{
    auto it = std::find_if(options.begin(), options.end(), [&](const OptionSyntax &option) {
        return option.name == name || (!option.shortName.empty() && option.shortName == name);
    });
    return it == options.end() ? nullptr : &*it;
}

// Gives the help, the completion names and the hint for a global option placed after the command.
// ParseGlobalOptions compares names by itself and does not read this table, so an option added
// here has to be added there too.
const OptionSyntax kGlobalOptions[] = {
    {"--desktop", "DIR",
     "the desktop's directory (else $WPDESK_DIR, else $XDG_DATA_HOME/wpdesk or "
     "~/.local/share/wpdesk)"},
    {"--wait", "SECONDS",
     "how long a command that writes waits for another wpdesk writing the same desktop "
     "(default 10)"},
    {"--trace", "", "show the class library's entry trace"},
    {"--spy", "", "show the platform calls and messages of each command"},
    {"--quiet", "", "leave out the window lists and page drawings", "-q"},
    {"--version", "", "the version of wpdesk"},
    {"--help", "", "this help", "-h"},
};

// Object and folder names, which a user may give as listings print them.
bool IsName(std::string_view placeholder)
{
    // An argument that may be left out is still a name: "[FOLDER]" is compared as "FOLDER".
    if (placeholder.starts_with('[') && placeholder.ends_with(']'))
        placeholder = placeholder.substr(1, placeholder.size() - 2);
    return placeholder == "OBJECT" || placeholder == "TITLE" || placeholder == "FOLDER" ||
           placeholder == "NAME" || placeholder == "WINDOW";
}

// A name in double quotes is read back from its printed form; any other word is the name.
bool ReadName(std::string &word, std::string &error)
{
    // The size test keeps a lone quote, which both starts and ends with one, as a name of its own.
    if (word.size() < 2 || !word.starts_with('"') || !word.ends_with('"'))
        return true;
    std::string why;
    auto name = text::Unquoted(word, why);
    if (!name) {
        error = "cannot read the name " + text::Printable(word) + ": " + why;
        return false;
    }
    word = std::move(*name);
    return true;
}

// "--trace is a global option and goes before the command: wpdesk --trace open ..."
std::string MisplacedGlobalOption(std::string_view given, const OptionSyntax &option,
                                  std::string_view command)
{
    std::string usage(given);
    if (!option.value.empty())
        usage += " " + std::string(option.value);
    return std::string(given) + " is a global option and goes before the command: wpdesk " + usage +
           " " + std::string(command) + " ...";
}

// The options in two columns, each help line below the one before.
std::string OptionLines(std::span<const OptionSyntax> options)
{
    auto left = [](const OptionSyntax &option) {
        std::string column = "  ";
        if (!option.shortName.empty())
            column += std::string(option.shortName) + ", ";
        column += option.name;
        return option.value.empty() ? column : column + " " + std::string(option.value);
    };
    // The widest left column plus two spaces sets the width for all. Among the global options "
    // --wait SECONDS" is widest with 16 columns, so help starts after 18 and has 62 of the 80
    // left.
    std::size_t width = 0;
    for (const OptionSyntax &option : options)
        width = std::max(width, left(option).size() + 2);
    std::string text;
    for (const OptionSyntax &option : options) {
        std::string column = left(option);
        column.resize(width, ' ');
        // The subtraction is unsigned, so `width` has to stay below kHelpColumns; otherwise it
        // wraps round to a huge number.
        std::string help = Wrapped(option.help, kHelpColumns - width);
        // With `<=` an option whose help is empty still gets its line. On the last line `end` is
        // the size of the text, so `at` moves past it and the loop ends.
        for (std::size_t at = 0, end; at <= help.size(); at = end + 1) {
            end = std::min(help.find('\n', at), help.size());
            text += column + help.substr(at, end - at) + "\n";
            column.assign(width, ' ');
        }
    }
    return text;
}

// Splits "--name=value" into its name and value; other words stay whole.
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view word)
{
    // Only the first '=' splits, so "--name=a=b" has the value "a=b". "--name=" has an empty
    // value, which is not the same as having none.
    auto eq = word.find('=');
    if (eq == std::string_view::npos)
        return {word, std::nullopt};
    return {word.substr(0, eq), word.substr(eq + 1)};
}

} // namespace

// Finds full names only. The pointer leads into `syntax.options` and is good only as long as that
// vector is unchanged.
const OptionSyntax *FindOption(const CommandSyntax &syntax, std::string_view name)
{
    auto it = std::find_if(syntax.options.begin(), syntax.options.end(),
                           [&](const OptionSyntax &option) { return option.name == name; });
    return it == syntax.options.end() ? nullptr : &*it;
}

// `name` is the full name with its dashes, because ParseCommand files a value under it even when
// the short form was typed. An option that takes no value answers an empty string when given, not
// nothing.
std::optional<std::string> ParsedCommand::Option(std::string_view name) const
{
    auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

// Options and arguments may be mixed in any order. They are gathered first, then the arguments are
// counted, and quoted arguments are read last, when each is known to have a placeholder.
std::optional<ParsedCommand> ParseCommand(const CommandSyntax &syntax,
                                          std::span<const std::string> words, std::string &error)
{
    ParsedCommand parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        // A lone "-" is an argument, and so is everything after "--", which lets a title that
        // begins with a dash be given.
        if (optionsEnded || !word.starts_with('-') || word == "-") {
            parsed.arguments.emplace_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Help ends the parsing at once, before the arguments are counted, so with `help` set the
        // other members may be incomplete.
        if (word == "--help" || word == "-h") {
            parsed.help = true;
            return parsed;
        }
        auto [name, inlineValue] = SplitOption(word);
        const OptionSyntax *option = FindOption(syntax.options, name);
        if (!option) {
            const OptionSyntax *global = FindOption(kGlobalOptions, name);
            error = global ? MisplacedGlobalOption(name, *global, syntax.name)
                           : "unknown option " + text::Printable(name) + " for " +
                                 std::string(syntax.name);
            return std::nullopt;
        }
        std::string value;
        if (option->value.empty()) {
            if (inlineValue) {
                error = text::Printable(name) + " takes no value";
                return std::nullopt;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < words.size()) {
            // The next word is taken as the value even if it begins with a dash; moving `i` keeps
            // the loop from reading it again.
            value = words[++i];
        } else {
            error = std::string(name) + " needs a value: " + std::string(option->value);
            return std::nullopt;
        }
        if (IsName(option->value) && !ReadName(value, error))
            return std::nullopt;
        // An option given twice keeps its last value.
        parsed.options[std::string(option->name)] = std::move(value);
    }

    // For the arguments {"OBJECT", "[FOLDER]"} this is 1: one or two words fit, and none gives
    // "missing OBJECT". Naming the missing one by index relies on the bracketed arguments coming
    // last.
    std::size_t required = std::count_if(syntax.arguments.begin(), syntax.arguments.end(),
                                         [](std::string_view a) { return !IsOptional(a); });
    if (parsed.arguments.size() < required) {
        error = "missing " + std::string(syntax.arguments[parsed.arguments.size()]);
        return std::nullopt;
    }
    if (parsed.arguments.size() > syntax.arguments.size()) {
        error = "unexpected argument " + text::Quoted(parsed.arguments[syntax.arguments.size()]);
        return std::nullopt;
    }
    // The count has been checked, so `syntax.arguments` has an entry at each of these indexes.
    for (std::size_t i = 0; i < parsed.arguments.size(); ++i)
        if (IsName(syntax.arguments[i]) && !ReadName(parsed.arguments[i], error))
            return std::nullopt;
    return parsed;
}

std::string UsageLine(const CommandSyntax &syntax, std::size_t lead)
{
    std::vector<std::string> parts;
    for (std::string_view argument : syntax.arguments)
        parts.emplace_back(argument);
    for (const OptionSyntax &option : syntax.options)
        parts.push_back("[" + std::string(option.name) +
                        (option.value.empty() ? "" : " " + std::string(option.value)) + "]");
    std::string line(syntax.name);
    // The column where the first argument starts. HelpText passes a lead of 31, so for "open" it
    // is 31 + 4 + 1 = 36.
    const std::size_t indent = lead + syntax.name.size() + 1;
    std::size_t column = lead + line.size();
    for (const std::string &part : parts) {
        // The second test is false only before the first part, which therefore stays beside the
        // command's name however long it is, instead of leaving that line bare.
        if (column + 1 + part.size() > kHelpColumns && column > indent) {
            line += "\n" + std::string(indent, ' ') + part;
            column = indent + part.size();
        } else {
            line += " " + part;
            column += 1 + part.size();
        }
    }
    return line;
}

std::string HelpText(const CommandSyntax &syntax)
{
    const std::string lead = "usage: wpdesk [GLOBAL OPTIONS] ";
    std::string text =
        lead + UsageLine(syntax, lead.size()) + "\n\n" + std::string(syntax.summary) + "\n";
    if (!syntax.details.empty())
        text += "\n" + Wrapped(syntax.details, kHelpColumns) + "\n";
    if (!syntax.options.empty())
        text += "\nOptions:\n" + OptionLines(syntax.options);
    return text;
}

std::string GlobalOptionsHelp()
{
    return "Global options (before the command):\n" + OptionLines(kGlobalOptions);
}

// The views point into string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> GlobalOptionNames()
{
    std::vector<std::string_view> names;
    for (const OptionSyntax &option : kGlobalOptions)
        names.push_back(option.name);
    return names;
}

std::optional<GlobalOptions> ParseGlobalOptions(std::span<const std::string> words,
                                                std::vector<std::string> &rest, std::string &error)
{
    GlobalOptions options;
    std::size_t i = 0;
    for (; i < words.size() && words[i].starts_with('-'); ++i) {
        auto [name, inlineValue] = SplitOption(words[i]);
        // Copies of the bindings: clang 14 cannot capture a structured binding.
        auto value = [&, name = name, inlineValue = inlineValue]() -> std::optional<std::string> {
            if (inlineValue)
                return std::string(*inlineValue);
            // This moves the loop's own `i`, captured by reference, so that the value is neither
            // parsed as an option nor left at the front of `rest`.
            if (i + 1 < words.size())
                return words[++i];
            error = std::string(name) + " needs a value";
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--quiet" || name == "-q") {
            options.quiet = true;
        } else if (name == "--trace") {
            options.trace = true;
        } else if (name == "--spy") {
            options.spy = true;
        } else if (name == "--desktop") {
            auto dir = value();
            if (!dir)
                return std::nullopt;
            if (dir->empty()) {
                error = "--desktop needs a directory";
                return std::nullopt;
            }
            options.desktop = *dir;
        } else if (name == "--wait") {
            auto text = value();
            if (!text)
                return std::nullopt;
            double seconds = -1;
            auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seconds);
            // Asked as "within the range" so that NaN, which compares false, is refused too.
            bool inRange = seconds >= 0 && seconds <= 3600;
            // The number must take up the whole text: "10s" is refused although from_chars reads
            // the 10.
            if (ec != std::errc() || end != text->data() + text->size() || !inRange) {
                error =
                    "--wait needs a number of seconds from 0 to 3600, not " + text::Quoted(*text);
                return std::nullopt;
            }
            // Parts of a millisecond are cut off: 2.5 gives 2500 ms and 0.0015 gives 1 ms. The
            // range test above keeps the product small enough for the cast.
            options.wait = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
        } else {
            error = "unknown option " + text::Printable(name);
            return std::nullopt;
        }
    }
    // `rest` is assigned only on success, and is empty when no command word follows the options.
    rest.assign(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
    return options;
}

} // namespace desktop
