// Text drawn for a terminal is laid out by display columns: with accented, CJK and emoji titles
// the window list's columns and the settings page's borders stay straight.
#include <sstream>

#include "base/display_width.h"
#include "desktop_fixture.h"

namespace {

using wpt::Outcome;

struct TitleCase {
    const char *name;
    std::string title;
};

const TitleCase kTitles[] = {
    {"Accented", "Caf\xC3\xA9 \xC3\x84"},
    {"CombiningMark", "Cafe\xCC\x81"},
    {"Cjk", "\xE6\x99\x82\xE8\xA8\x88"},
    {"Emoji", "\xF0\x9F\x98\x80 Go"},
    {"CjkCutAtTheBorder", "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6"
                          "\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8"
                          "\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87"
                          "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87"},
};

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The display columns at which the line has a border character.
std::vector<std::size_t> BorderColumns(const std::string &line)
{
    std::vector<std::size_t> columns;
    std::size_t column = 0;
    for (const text::Glyph &glyph : text::Glyphs(line)) {
        if (glyph.bytes == "|" || glyph.bytes == "+")
            columns.push_back(column);
        column += static_cast<std::size_t>(glyph.width);
    }
    return columns;
}

using DisplayColumns = wpt::DesktopTest;

TEST_F(DisplayColumns, WindowListsAndPagesStayStraight)
{
    for (const TitleCase &c : kTitles) {
        SCOPED_TRACE(c.name);
        Create(c.title);
        Outcome opened = Run({"open", c.title, "--view", "settings"});
        ASSERT_EQ(opened.exitCode, 0) << opened.err;
        std::vector<std::string> lines = Lines(opened.out);

        // The kind of each window starts in one column, whatever script its title is in.
        std::size_t kinds = 0;
        for (const std::string &line : lines) {
            for (const char *kind : {"settings notebook", "folder window", "desktop window"}) {
                auto at = line.find(kind);
                if (at == std::string::npos || !line.starts_with("  "))
                    continue;
                // A title too long for the column pushes the kind on.
                std::size_t before = text::DisplayWidth(line.substr(0, at));
                if (before < 40) {
                    EXPECT_EQ(before, 27u) << line;
                }
                ++kinds;
            }
        }
        EXPECT_EQ(kinds, 5u) << opened.out;

        // The page: every line as wide as the frame, and the title's line with its group box's
        // borders where the line above has them.
        std::vector<std::size_t> drawing;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with("  |") || lines[i].starts_with("  +"))
                drawing.push_back(i);
        ASSERT_GT(drawing.size(), 3u) << opened.out;
        const std::size_t width = text::DisplayWidth(lines[drawing.front()]);
        std::size_t titleLine = 0;
        for (std::size_t i : drawing) {
            EXPECT_EQ(text::DisplayWidth(lines[i]), width) << lines[i];
            if (lines[i].find(c.title.substr(0, 4)) != std::string::npos)
                titleLine = i;
        }
        ASSERT_NE(titleLine, 0u) << "the General page shows the title\n" << opened.out;
        EXPECT_EQ(BorderColumns(lines[titleLine]), BorderColumns(lines[titleLine - 1]))
            << lines[titleLine - 1] << "\n"
            << lines[titleLine];
        EXPECT_EQ(BorderColumns(lines[titleLine]).size(), 4u) << lines[titleLine];
    }
}

} // namespace
