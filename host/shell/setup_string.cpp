/*
 * Reads setup strings and explains why one is unacceptable. ParseSetupString is lenient: it checks
 * the KEY=value shape and accepts unknown keys. SetupStringProblem cuts the string at the same
 * places, but also checks encoding, key names and values, and answers the first problem it meets
 * as text, with an empty string meaning none. Titles go through TitleProblem, which can also be
 * called by itself for other names.
 */
#include "shell/setup_string.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "base/printable_text.h"
#include "base/utf8.h"

namespace shell {
namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    // The form of equal with both ends makes different lengths unequal. The casts matter because
    // toupper is undefined for negative char values, which UTF-8 bytes can be.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

bool UnclosedDoubleQuote(std::string_view value)
{
    return std::count(value.begin(), value.end(), '"') % 2 != 0;
}

// What the value of `key` cannot be. The title, the program and its directory are taken whole,
// up to the ';', so quotes around them would be characters of the name (an apostrophe inside a
// title is one); the parameters are split at blanks with double quotes grouping them, and a
// single quote there groups nothing.
std::string ValueProblem(std::string_view key, std::string_view value)
{
    std::string named = std::string(key) + "=" + text::Printable(value);
    if (key == "TITLE") {
        std::string problem = TitleProblem(value);
        // Quotes are refused only as a matching pair around the title: 'Notes' is a problem, while
        // 'Tis and a lone quote pass.
        if (problem.empty() && value.size() >= 2 && (value[0] == '\'' || value[0] == '"') &&
            value.back() == value[0])
            problem = "TITLE is taken as written, up to ';', so quotes around it would be part "
                      "of the title";
        return problem.empty() ? "" : "TITLE: " + problem;
    }
    if (key == "EXENAME" && value.empty())
        return "EXENAME needs the name of a program";
    if ((key == "EXENAME" || key == "STARTUPDIR") && value.find_first_of("\"'") != value.npos)
        return named + ": " + std::string(key) +
               " is taken as written, up to ';', without quotes around it";
    if (key == "PARAMETERS" && value.find('\'') != value.npos)
        return named + ": single quotes do not group parameters; use double quotes (\"a b\")";
    if (key == "PARAMETERS" && UnclosedDoubleQuote(value))
        return named + ": a double quote is not closed";
    return "";
}

} // namespace

std::optional<std::map<std::string, std::string>> ParseSetupString(const char *setup)
{
    std::map<std::string, std::string> values;
    if (!setup)
        return values;
    std::istringstream parts(setup);
    std::string part;
    while (std::getline(parts, part, ';')) {
        if (part.empty())
            continue;
        auto eq = part.find('=');
        if (eq == std::string::npos || eq == 0)
            return std::nullopt;
        // The cut is at the first '=', so a value may hold more of them, and a repeated key keeps
        // its last value: "A=1;;A=x=y" gives A the value "x=y", the empty part being skipped.
        values[part.substr(0, eq)] = part.substr(eq + 1);
    }
    return values;
}

std::string TitleProblem(std::string_view title, std::string_view what)
{
    std::string cannot = std::string(what) + " cannot ";
    // Blank means spaces alone, and an empty title takes this branch too. A title of tabs passes
    // here and is refused below as control characters.
    if (title.find_first_not_of(' ') == title.npos)
        return cannot + (title.empty() ? "be empty" : "be blank");
    if (auto problem = text::Utf8Problem(title))
        return std::string(what) + " is " + *problem;
    for (std::size_t at = 0; at < title.size();) {
        text::CodePoint c = text::DecodeUtf8(title.substr(at));
        // Tested on decoded code points, not bytes: U+00C0 is stored as C3 80, and its second byte
        // would look like a control character. The encoding check above has to come first for this
        // decoding to make sense.
        if (c.value < 0x20 || (c.value >= 0x7F && c.value <= 0x9F))
            return cannot + "hold control characters: " + text::Quoted(title);
        at += c.length;
    }
    return "";
}

std::string SetupStringProblem(std::string_view setup, std::span<const std::string_view> keys)
{
    if (auto problem = text::Utf8Problem(setup))
        return "it is " + *problem;
    std::vector<std::string_view> parts;
    // For "A=1;" the first round takes 0 to 3, the second starts at 4, the size, and finds an
    // empty part, and the third start, 5, ends the loop. Empty parts are dropped, as in
    // ParseSetupString.
    for (std::size_t start = 0; start <= setup.size();) {
        std::size_t end = std::min(setup.find(';', start), setup.size());
        if (end > start)
            parts.push_back(setup.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        std::size_t eq = part.find('=');
        if (eq == part.npos || eq == 0) {
            // A later part without a key is most likely the rest of a cut value, so both halves
            // are named: "TITLE=a;b" reports that TITLE=a ends where b begins.
            if (i > 0)
                return "a value cannot hold ';', quoted or not: " + text::Quoted(parts[i - 1]) +
                       " ends where " + text::Quoted(part) + " begins";
            return text::Quoted(part) + " is not KEY=value";
        }
        std::string_view key = part.substr(0, eq), value = part.substr(eq + 1);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            // Keys must match exactly; ignoring case serves only to suggest the right spelling, so
            // "title=x" is still refused, with TITLE named in the message.
            auto cased = std::find_if(keys.begin(), keys.end(), [&](std::string_view known) {
                return SameLetters(known, key);
            });
            return "unknown key " + text::Quoted(key) +
                   (cased == keys.end() ? std::string()
                                        : " (keys are upper case: " + std::string(*cased) + ")");
        }
        // Must come before ValueProblem, which would report just an unclosed quote. In
        // PARAMETERS="a;b" the first part has one double quote and another part follows, so the
        // ';' is named as the cause; with no part after it, the unclosed quote is.
        if (i + 1 < parts.size() && UnclosedDoubleQuote(value))
            return "a value cannot hold ';', quoted or not: " + text::Quoted(part) +
                   " ends at the ';'";
        if (std::string problem = ValueProblem(key, value); !problem.empty())
            return problem;
    }
    return "";
}

} // namespace shell
