// A line of the interactive shell in words, quoted as sh quotes them, so that what works after
// "wpdesk" on a shell's command line works at the wpdesk prompt too: 'single quotes' keep
// everything, "double quotes" keep all but \" \\ \$ \`, a backslash keeps the next character,
// and an unquoted # that begins a word starts a comment. Nothing is expanded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// How a line read so far ends, for completion: inside a word (with the word's start, its text
// without the quoting, and the quote still open), or between words.
struct LineWords {
    std::vector<std::string> words; // the words ended before the last one
    bool inWord = false;
    std::size_t lastStart = 0; // where the last word begins in the line
    std::string last;          // the last word without its quoting
    char openQuote = 0;        // '\'' or '"' when the line ends inside quotes
    bool openEscape = false;   // the line ends in a backslash
    bool comment = false;      // the line ends in a comment
};

LineWords ReadWords(std::string_view line);

// The words of a whole line; nothing, with `error` set, when a quote is not closed or the line
// ends in a backslash.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string &error);

// The word as it is typed for the shell to read it back whole: inside the quote `quote` ('\''
// or '"') that the caller opens and closes, or with no quote (0) with a backslash before each
// character that would end or change the word.
std::string EscapedWord(std::string_view word, char quote);

} // namespace desktop
