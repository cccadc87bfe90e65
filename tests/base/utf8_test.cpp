// Text from users is UTF-8 as RFC 3629 has it; whatever the C library would take besides is
// refused, and the refusal names the byte where the text stops being UTF-8.
#include <gtest/gtest.h>

#include "base/utf8.h"

namespace {

// One table serves accepted and refused texts: an empty fault means the whole text is UTF-8,
// otherwise it is the zero-based offset the message must name.
struct Utf8Case {
    const char *name;
    std::string text;
    std::optional<std::size_t> fault; // the offset named; none for UTF-8
};

// The offset is that of the sequence's first byte, even when a later byte is what breaks it: in
// "ab" F4 90 80 80 the 90 goes past U+10FFFF, yet the fault is 2. F4 8F BF BF, the last code
// point, marks the accepted side of that limit.
const Utf8Case kCases[] = {
    {"Ascii", "Clock", std::nullopt},
    {"Empty", "", std::nullopt},
    {"TwoBytes", "Caf\xC3\xA9", std::nullopt},
    {"ThreeBytes", "\xE6\x99\x82", std::nullopt},
    {"FourBytes", "\xF0\x9F\x98\x80", std::nullopt},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", std::nullopt},
    {"RightToLeftOverrideIsUtf8", "\xE2\x80\xAE", std::nullopt},
    {"AboveU10FFFF", "ab\xF4\x90\x80\x80", 2},
    {"LeadF5", "\xF5\x80\x80\x80", 0},
    {"LeadF8", "a\xF8\x88\x80\x80\x80", 1},
    {"LeadFC", "\xFC\x84\x80\x80\x80\x80", 0},
    {"ByteFF", "Gr\xFF", 2},
    {"OverlongSlash", "\xC0\xAF", 0},
    {"OverlongC1", "\xC1\xBF", 0},
    {"OverlongThreeBytes", "x\xE0\x80\xAF", 1},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", 0},
    {"HighSurrogate", "\xED\xA0\x80", 0},
    {"LowSurrogate", "ok\xED\xBF\xBF", 2},
    {"StrayContinuation", "abc\x80", 3},
    {"RawC1Control",
     "a\x9B"
     "2J",
     1},
    {"CutShort", "\xE2\x82", 0},
    {"LeadWithoutContinuation", "\xC3(", 0},
};

TEST(Utf8, RefusesAllButTheShortestFormOfACodePoint)
{
    for (const Utf8Case &c : kCases) {
        auto problem = text::Utf8Problem(c.text);
        if (!c.fault) {
            EXPECT_EQ(problem, std::nullopt) << c.name;
            continue;
        }
        // Stops the test before the empty optional is dereferenced below.
        ASSERT_TRUE(problem) << c.name;
        // The space after the number keeps offset 2 from matching a message that says 20.
        EXPECT_NE(problem->find("at byte " + std::to_string(*c.fault) + " "), std::string::npos)
            << c.name << ": " << *problem;
    }
}

TEST(Utf8, DecodesCodePointsAndTheirLengths)
{
    // Only the first code point is decoded: C3 A9 followed by "!" gives U+00E9 with length 2,
    // leaving the "!" unread.
    const struct {
        std::string text;
        char32_t value;
        std::size_t length;
    } kDecoded[] = {
        {"A", U'A', 1},
        {"\xC3\xA9!", U'\u00E9', 2},
        {"\xE2\x80\xAE", U'\u202E', 3},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
    };
    for (const auto &d : kDecoded) {
        text::CodePoint c = text::DecodeUtf8(d.text);
        EXPECT_TRUE(c.valid) << d.text;
        EXPECT_EQ(c.value, d.value) << d.text;
        EXPECT_EQ(c.length, d.length) << d.text;
    }
    // These bytes would be U+110000, one past the last code point. The length is still 1, not 0 or
    // 4, so a caller stepping by it moves on and skips no byte unseen.
    text::CodePoint bad = text::DecodeUtf8("\xF4\x90\x80\x80");
    EXPECT_FALSE(bad.valid);
    EXPECT_EQ(bad.length, 1u) << "the next character starts at the next byte";
}

} // namespace
