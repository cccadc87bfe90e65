// Text measured as a terminal shows it, in display columns, whatever locale the process is in.
#include <gtest/gtest.h>

#include <clocale>

#include "base/display_width.h"

namespace {

struct Case {
    const char *name;
    std::string text;
    std::size_t width;
    std::size_t glyphs;
};

const Case kCases[] = {
    {"Ascii", "Clock", 5, 5},
    {"AccentedLetters", "Caf\xC3\xA9 \xC3\x84", 6, 6},
    {"CombiningMarkJoinsItsLetter", "Cafe\xCC\x81", 4, 4},
    {"CjkIdeographs", "\xE6\x99\x82\xE8\xA8\x88", 4, 2},
    {"Emoji", "\xF0\x9F\x98\x80!", 3, 2},
    {"CodePage437Bytes", "\x9A\x62\x65r", 4, 4},
    {"CutUtf8Sequence", "a\xE6\x99", 3, 3},
    {"LeadingCombiningMark", "\xCC\x81x", 1, 2},
    {"Empty", "", 0, 0},
};

class DisplayWidth : public ::testing::TestWithParam<const char *> {};

// The process's locale is not the measure: the same widths in "C" and in a UTF-8 locale.
TEST_P(DisplayWidth, CountsColumnsAsATerminalShowsThem)
{
    ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr);
    for (const Case &c : kCases) {
        EXPECT_EQ(text::DisplayWidth(c.text), c.width) << c.name;
        std::string joined;
        for (const text::Glyph &glyph : text::Glyphs(c.text))
            joined += glyph.bytes;
        EXPECT_EQ(joined, c.text) << c.name << ": no byte lost or repeated";
        EXPECT_EQ(text::Glyphs(c.text).size(), c.glyphs) << c.name;
        EXPECT_EQ(text::DisplayWidth(text::PadToWidth(c.text, 8)),
                  std::max<std::size_t>(c.width, 8))
            << c.name;
    }
    std::setlocale(LC_ALL, "C");
}

INSTANTIATE_TEST_SUITE_P(Locales, DisplayWidth, ::testing::Values("C", "C.UTF-8"),
                         [](const auto &info) { return info.index == 0 ? "C" : "Utf8"; });

} // namespace
