// Text from users as the desktop prints it: every control escaped, nothing else changed, and no
// two different texts printed alike.
#include <gtest/gtest.h>

#include "base/printable_text.h"

namespace {

// Each row pairs a raw text with what Printable and Quoted must make of it. The same rows then go
// through Unquoted, so a new row is checked in both directions.
struct Case {
    const char *name;
    // A std::string with its own length, since the Nul row holds a zero byte that would end a C
    // string.
    std::string text;
    const char *printable;
    const char *quoted;
};

const Case kCases[] = {
    {"Plain", "Clock", "Clock", "\"Clock\""},
    {"NewLine",
     "Clock\nFolder \"Fake\":", "Clock\\nFolder \"Fake\":", "\"Clock\\nFolder \\\"Fake\\\":\""},
    {"CarriageReturn", "a\rb", "a\\rb", "\"a\\rb\""},
    {"Tab", "a\tb", "a\\tb", "\"a\\tb\""},
    {"TerminalEscape", "\x1B[2J\x1B]0;owned\x07", "\\x1B[2J\\x1B]0;owned\\x07",
     "\"\\x1B[2J\\x1B]0;owned\\x07\""},
    {"Delete", "a\x7F", "a\\x7F", "\"a\\x7F\""},
    {"Nul", std::string("a\0b", 3), "a\\x00b", "\"a\\x00b\""},
    {"BackslashBeforeAnN", "C:\\new", "C:\\\\new", "\"C:\\\\new\""},
    {"Quotes", "say \"hi\"", "say \"hi\"", "\"say \\\"hi\\\"\""},
    {"C1ControlInUtf8",
     "a\xC2\x9B"
     "2J",
     "a\\u009B2J", "\"a\\u009B2J\""},
    {"Utf8Letters", "Caf\xC3\xA9 \xC3\x84", "Caf\xC3\xA9 \xC3\x84", "\"Caf\xC3\xA9 \xC3\x84\""},
    // Bytes that are no part of UTF-8 (text of an earlier wpdesk, code page 437) never reach a
    // terminal as they are.
    {"BytesThatAreNoUtf8", "\x9A\x62\x65r \xFF", "\\x9Aber \\xFF", "\"\\x9Aber \\xFF\""},
    {"RawC1Byte",
     "a\x9B"
     "2J",
     "a\\x9B2J", "\"a\\x9B2J\""},
    {"TrailingC2", "a\xC2", "a\\xC2", "\"a\\xC2\""},
    {"AboveU10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\"\\xF4\\x90\\x80\\x80\""},
    {"Overlong", "\xC0\xAF", "\\xC0\\xAF", "\"\\xC0\\xAF\""},
    // Invisible characters that hide text or turn it around are shown for what they are.
    {"RightToLeftOverride",
     "evil\xE2\x80\xAE"
     "exe.txt",
     "evil\\u202Eexe.txt", "\"evil\\u202Eexe.txt\""},
    {"ZeroWidthSpace",
     "a\xE2\x80\x8B"
     "b",
     "a\\u200Bb", "\"a\\u200Bb\""},
    {"LeftToRightMark", "\xE2\x80\x8E", "\\u200E", "\"\\u200E\""},
    {"Isolate", "\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069", "\"\\u2066x\\u2069\""},
    {"LineSeparator",
     "a\xE2\x80\xA8"
     "b\xE2\x80\xA9",
     "a\\u2028b\\u2029", "\"a\\u2028b\\u2029\""},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "Clock",
     "\\uFEFFClock", "\"\\uFEFFClock\""},
    {"NextToTheEscapedOnes", "\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5",
     "\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5", "\"\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5\""},
};

TEST(PrintableText, EscapesControlsAndKeepsLetters)
{
    for (const Case &c : kCases) {
        EXPECT_EQ(text::Printable(c.text), c.printable) << c.name;
        EXPECT_EQ(text::Quoted(c.text), c.quoted) << c.name;
    }
}

// Whatever a listing shows in quotes can be given back as a name.
TEST(PrintableText, QuotedTextReadsBack)
{
    std::string error;
    // An optional without a value never equals the text, so a refusal fails here too and the
    // message says why.
    for (const Case &c : kCases)
        EXPECT_EQ(text::Unquoted(text::Quoted(c.text), error), c.text) << c.name << ": " << error;
    EXPECT_EQ(text::Unquoted("\"a\\x41\\u00e9\"", error), "aA\xC3\xA9") << error;
    EXPECT_EQ(text::Unquoted("\"\\u202e\\u0100\"", error), "\xE2\x80\xAE\xC4\x80") << error;
}

TEST(PrintableText, RefusesWhatQuotedNeverPrints)
{
    const std::pair<const char *, const char *> kRefused[] = {
        {"no quotes", "begins and ends with a double quote"},
        {"\"open", "begins and ends with a double quote"},
        {"\"", "begins and ends with a double quote"},
        {"\"a\"b\"", "a double quote inside a quoted name is written \\\""},
        {"\"a\\\"", "lone backslash"},
        {"\"a\\qb\"", "unknown escape \\q"},
        {"\"\\x4\"", "unknown escape \\x"},
        {"\"\\xG1\"", "unknown escape \\x"},
        {"\"\\uD800\"", "unknown escape \\u"},
        {"\"\\u12\"", "unknown escape \\u"},
        {"\"\\u00\"", "unknown escape \\u"},
    };
    for (auto [quoted, why] : kRefused) {
        // Fresh for each row, so a message left by an earlier refusal cannot satisfy the search
        // below.
        std::string error;
        EXPECT_EQ(text::Unquoted(quoted, error), std::nullopt) << quoted;
        EXPECT_NE(error.find(why), std::string::npos) << quoted << ": " << error;
    }
}

} // namespace
