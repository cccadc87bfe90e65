/*
 * Works out which whole words can end a command line that is still being typed. Candidates walks
 * the finished words to learn whether the last one is a command name, an option, an option's value
 * or a positional argument. Values then turns the placeholder the command tables give for that
 * place into actual words, so the text of a placeholder decides where its words come from. The
 * list is cut down by prefix, by Typable and by dropping repeats. Without a session the choices,
 * keys and views still complete, while classes and titles yield nothing.
 */
#include "completion.h"

#include <algorithm>

#include "base/printable_text.h"
#include "keys.h"
#include "session.h"

namespace desktop {
namespace {

// A word with a character in it that is shown escaped (a control, an invisible character, a byte
// that is no part of UTF-8) cannot be typed back as it is, and would reach the terminal raw.
bool Typable(std::string_view word)
{
    for (std::size_t at = 0; at < word.size();) {
        text::Piece piece = text::FirstPiece(word.substr(at));
        if (piece.kind != text::Piece::Shown)
            return false;
        // Steps over the whole piece, which may be several bytes long, so the next look starts at
        // a character's beginning.
        at += piece.bytes.size();
    }
    return true;
}

// The placeholder of the positional argument at `index`, without the brackets of an optional
// one; empty past the last.
std::string_view Placeholder(const CommandSyntax &syntax, std::size_t index)
{
    if (index >= syntax.arguments.size())
        return {};
    std::string_view name = syntax.arguments[index];
    if (name.starts_with('[') && name.ends_with(']'))
        name = name.substr(1, name.size() - 2);
    return name;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

Completer::Completer(std::vector<const CommandSyntax *> commands, Session *session)
    : commands_(std::move(commands)), session_(session)
{
}

std::vector<std::string> Completer::Values(std::string_view placeholder) const
{
    std::vector<std::string> values;
    if (placeholder.empty())
        return values;
    if (Contains(placeholder, "|")) { // a choice: "on|off"
        // For "on|off" the first turn finds the bar at 2 and takes "on"; the second starts at 3,
        // finds no bar, takes the rest, "off", and ends the loop.
        for (std::size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
            end = placeholder.find('|', start);
            values.emplace_back(placeholder.substr(start, end - start));
        }
    } else if (placeholder == "KEY") {
        values = KeyWords();
    } else if (placeholder == "VIEW") {
        values = {"default", "settings", "running"};
    } else if (!session_) {
        // Stands after the fixed lists and before the branches that read the desktop, which may
        // therefore use session_ without a check.
        return values;
    } else if (placeholder == "CLASS") {
        values.emplace_back("WPProgram");
        for (const ClassEntry &entry : session_->Store().Classes())
            values.push_back(entry.name);
    } else if (Contains(placeholder, "OBJECT") || Contains(placeholder, "FOLDER") ||
               Contains(placeholder, "WINDOW")) {
        // A title borne by a folder and an object is listed twice here; Candidates keeps the
        // first.
        values = session_->Store().Folders();
        for (const shell::ObjectRecord &record : shell::ListObjects())
            values.push_back(record.title);
    }
    return values;
}

std::vector<std::string> Completer::Candidates(const std::vector<std::string> &before,
                                               std::string_view prefix) const
{
    std::vector<std::string> found;
    if (before.empty()) {
        for (const CommandSyntax *syntax : commands_)
            found.emplace_back(syntax->name);
    } else {
        auto command = std::find_if(commands_.begin(), commands_.end(),
                                    [&](auto *syntax) { return syntax->name == before.front(); });
        if (command == commands_.end())
            return found;
        const CommandSyntax &syntax = **command;
        // Which argument or option value the last word is.
        std::size_t positional = 0;
        // Set while the word before was an option that takes a value. The next word is then that
        // value whatever it looks like, even "--". After "settings --key" the last word is a KEY;
        // after "settings --key F3" it is positional argument 0, the OBJECT.
        const OptionSyntax *valueOf = nullptr;
        bool optionsEnded = false;
        for (std::size_t i = 1; i < before.size(); ++i) {
            const std::string &word = before[i];
            if (valueOf) {
                valueOf = nullptr;
            } else if (!optionsEnded && word == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && word.starts_with("-") && word != "-") {
                const OptionSyntax *option = FindOption(syntax, word);
                // An unknown option counts as one without a value, so the word after it is judged
                // by itself.
                valueOf = option && !option->value.empty() ? option : nullptr;
            } else {
                ++positional;
            }
        }
        if (valueOf) {
            found = Values(valueOf->value);
        } else if (!optionsEnded && prefix.starts_with("-")) {
            for (const OptionSyntax &option : syntax.options)
                found.emplace_back(option.name);
            found.emplace_back("--help");
        } else {
            // The count of finished positional arguments is also the index of the one being typed.
            // Past the last the placeholder is empty and nothing is offered.
            found = Values(Placeholder(syntax, positional));
        }
    }
    // In the order of their tables, each once: F1 to F12, the folders before the objects.
    std::vector<std::string> candidates;
    // The prefix is applied here for all sources alike. The linear search for repeats keeps the
    // order, which sorting would lose.
    for (std::string &word : found)
        if (word.starts_with(prefix) && Typable(word) &&
            std::find(candidates.begin(), candidates.end(), word) == candidates.end())
            candidates.push_back(std::move(word));
    return candidates;
}

std::string CommonPrefix(const std::vector<std::string> &candidates)
{
    if (candidates.empty())
        return {};
    std::string common = candidates.front();
    for (const std::string &word : candidates) {
        // The comparison stops at the end of the shorter word, so common can only shrink: "F1",
        // "F10" and "F12" leave "F1".
        auto [end, _] = std::mismatch(common.begin(), common.end(), word.begin(), word.end());
        common.erase(end, common.end());
    }
    return common;
}

} // namespace desktop
