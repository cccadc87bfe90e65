/*
 * Reads a line character by character into words, keeping the quote state in the LineWords it
 * returns, so that an unfinished line is a result and not a failure. SplitWords builds on
 * ReadWords for whole lines: it refuses an open quote or escape and adds the last word to the
 * others. EscapedWord goes the other way and shares the rule for double quotes.
 */
#include "shell_words.h"

namespace desktop {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Inside double quotes a backslash escapes only these, as in sh.
bool EscapedInDoubleQuotes(char c)
{
    return c == '"' || c == '\\' || c == '$' || c == '`';
}

} // namespace

LineWords ReadWords(std::string_view line)
{
    LineWords result;
    auto endWord = [&] {
        // The flag decides, not the text, so that a quoted empty word counts: a '' b gives three
        // words, the second empty.
        if (result.inWord)
            result.words.push_back(std::move(result.last));
        result.last.clear();
        result.inWord = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (result.openQuote == '\'') {
            if (c == '\'')
                result.openQuote = 0;
            else
                result.last += c;
            continue;
        }
        if (result.openQuote == '"') {
            if (c == '"') {
                // A closing quote does not end the word: a'b c'd is the one word ab cd.
                result.openQuote = 0;
            } else if (c == '\\' && i + 1 < line.size() && EscapedInDoubleQuotes(line[i + 1])) {
                result.last += line[++i];
            } else if (c == '\\' && i + 1 == line.size()) {
                // The quote stays open here too, so SplitWords reports the quote and not the
                // backslash.
                result.openEscape = true;
            } else {
                result.last += c;
            }
            continue;
        }
        if (IsBlank(c)) {
            endWord();
            continue;
        }
        // Only at the start of a word does # begin a comment: a#b is one word. Words ended earlier
        // are kept.
        if (!result.inWord) {
            if (c == '#') {
                result.comment = true;
                return result;
            }
            result.inWord = true;
            result.lastStart = i;
        }
        if (c == '\'' || c == '"') {
            result.openQuote = c;
        } else if (c == '\\') {
            if (i + 1 == line.size())
                result.openEscape = true;
            else
                result.last += line[++i];
        } else {
            result.last += c;
        }
    }
    return result;
}

std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string &error)
{
    LineWords read = ReadWords(line);
    if (read.openQuote) {
        error = read.openQuote == '\'' ? "the line ends inside single quotes"
                                       : "the line ends inside double quotes";
        return std::nullopt;
    }
    if (read.openEscape) {
        error = "the line ends in a backslash";
        return std::nullopt;
    }
    // No blank follows the last word of a line, so ReadWords has left it in last.
    if (read.inWord)
        read.words.push_back(std::move(read.last));
    return std::move(read.words);
}

std::string EscapedWord(std::string_view word, char quote)
{
    // Letters, digits, bytes of UTF-8 letters and the punctuation sh gives no meaning.
    auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               static_cast<unsigned char>(c) >= 0x80 ||
               std::string_view("-_.,:/=+@%^").find(c) != std::string_view::npos;
    };
    std::string typed;
    for (char c : word) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one is
        // typed and the quote is opened again: it's becomes it'\''s.
        if (quote == '\'' && c == '\'')
            typed += "'\\''";
        else if (quote == '"' && EscapedInDoubleQuotes(c))
            typed += std::string("\\") + c;
        else if (!quote && !plain(c))
            typed += std::string("\\") + c;
        else
            typed += c;
    }
    return typed;
}

} // namespace desktop
