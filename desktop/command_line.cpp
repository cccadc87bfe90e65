#include "command_line.h"

#include <algorithm>
#include <charconv>

#include "base/printable_text.h"
namespace desktop
{
namespace
{

bool IsOptional(std::string_view argument)
{
    return argument.starts_with('[');
}

// Splits "--name=value" into its name and value; other words stay whole.
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view word)
{
    auto eq = word.find('=');
    if (eq == std::string_view::npos)
        return {word, std::nullopt};
    return {word.substr(0, eq), word.substr(eq + 1)};
}

} // namespace

const OptionSyntax *FindOption(const CommandSyntax &syntax, std::string_view name)
{
    auto it = std::find_if(syntax.options.begin(), syntax.options.end(),
                           [&](const OptionSyntax &option) { return option.name == name; });
    return it == syntax.options.end() ? nullptr : &*it;
}

std::optional<std::string> ParsedCommand::Option(std::string_view name) const
{
    auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

std::optional<ParsedCommand> ParseCommand(const CommandSyntax &syntax,
                                          std::span<const std::string> words, std::string &error)
{
    ParsedCommand parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (optionsEnded || !word.starts_with('-') || word == "-") {
            parsed.arguments.emplace_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word == "--help" || word == "-h") {
            parsed.help = true;
            return parsed;
        }
        auto [name, inlineValue] = SplitOption(word);
        const OptionSyntax *option = FindOption(syntax, name);
        if (!option) {
            error = "unknown option " + text::Printable(name) + " for " + std::string(syntax.name);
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
            value = words[++i];
        } else {
            error = std::string(name) + " needs a value: " + std::string(option->value);
            return std::nullopt;
        }
        parsed.options[std::string(name)] = std::move(value);
    }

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
    return parsed;
}

std::string UsageLine(const CommandSyntax &syntax)
{
    std::string line(syntax.name);
    for (std::string_view argument : syntax.arguments)
        line += " " + std::string(argument);
    for (const OptionSyntax &option : syntax.options) {
        line += " [" + std::string(option.name);
        if (!option.value.empty())
            line += " " + std::string(option.value);
        line += "]";
    }
    return line;
}

std::string HelpText(const CommandSyntax &syntax)
{
    std::string text = "usage: wpdesk [GLOBAL OPTIONS] " + UsageLine(syntax) + "\n\n" +
                       std::string(syntax.summary) + "\n";
    if (!syntax.details.empty())
        text += "\n" + std::string(syntax.details) + "\n";
    if (!syntax.options.empty())
        text += "\nOptions:\n";
    auto left = [](const OptionSyntax &option) {
        return "  " + std::string(option.name) +
               (option.value.empty() ? "" : " " + std::string(option.value));
    };
    std::size_t width = 0;
    for (const OptionSyntax &option : syntax.options)
        width = std::max(width, left(option).size() + 2);
    for (const OptionSyntax &option : syntax.options) {
        std::string column = left(option);
        column.resize(width, ' ');
        text += column + std::string(option.help) + "\n";
    }
    return text;
}

const std::string_view kGlobalOptionsHelp =
    "Global options (before the command):\n"
    "  --desktop DIR             the desktop's directory (else $WPDESK_DIR, else\n"
    "                            $XDG_DATA_HOME/wpdesk or ~/.local/share/wpdesk)\n"
    "  --wait SECONDS            how long a command that writes waits for another wpdesk\n"
    "                            writing the same desktop (default 10)\n"
    "  --trace                   show the class library's entry trace\n"
    "  --spy                     show the platform calls and messages of each command\n"
    "  --help                    this help\n";

const std::vector<std::string_view> kGlobalOptionNames = {"--desktop", "--wait", "--trace", "--spy",
                                                          "--help"};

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
            if (i + 1 < words.size())
                return words[++i];
            error = std::string(name) + " needs a value";
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            options.help = true;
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
            if (ec != std::errc() || end != text->data() + text->size() || !inRange) {
                error =
                    "--wait needs a number of seconds from 0 to 3600, not " + text::Quoted(*text);
                return std::nullopt;
            }
            options.wait = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
        } else {
            error = "unknown option " + text::Printable(name);
            return std::nullopt;
        }
    }
    rest.assign(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
    return options;
}

} // namespace desktop
