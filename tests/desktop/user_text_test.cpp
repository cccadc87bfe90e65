// Titles are text from users: wherever wpdesk prints one (the list, the windows, errors) its
// control characters are escaped, so that a title can neither fake lines nor steer the terminal.
// New titles cannot hold control characters and are UTF-8; a desktop made before that was checked
// may hold others.
#include <sqlite3.h>

#include <algorithm>

#include "desktop_fixture.h"

namespace {

using wpt::Contains;
using wpt::Outcome;

struct TitleCase {
    const char *name;
    std::string title;
    const char *shown; // between the quotes
};

const TitleCase kTitles[] = {
    {"NewLine", "Clock\"\n  \"Fake\"  (WPTessik)", "Clock\\\"\\n  \\\"Fake\\\"  (WPTessik)"},
    {"CarriageReturn", "Clock\rFake", "Clock\\rFake"},
    {"TerminalEscape", "\x1B[2JClock\x1B]0;owned\x07", "\\x1B[2JClock\\x1B]0;owned\\x07"},
    {"Tab", "Big\tClock", "Big\\tClock"},
    {"Backslash", "C:\\nClock", "C:\\\\nClock"},
    {"Quotes", "The \"Clock\"", "The \\\"Clock\\\""},
    {"RightToLeftOverride",
     "evil\xE2\x80\xAE"
     "exe.txt",
     "evil\\u202Eexe.txt"},
    {"Raw8BitCsi",
     "\x9B"
     "2JClock",
     "\\x9B2JClock"},
    {"AboveU10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
};

// Nothing but printable ASCII and line ends: every title of the table is shown escaped so.
bool OnlyPrintable(const std::string &out)
{
    return std::all_of(out.begin(), out.end(),
                       [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); });
}

using UserText = wpt::DesktopTest;

std::ptrdiff_t Lines(const std::string &out)
{
    return std::count(out.begin(), out.end(), '\n');
}

TEST_F(UserText, TitlesAreShownEscapedEverywhere)
{
    Create("Plain");
    const auto plainLines = Lines(Run({"list", "Programs"}).out);
    ASSERT_EQ(Run({"delete", "Plain"}).exitCode, 0);
    for (const TitleCase &c : kTitles) {
        SCOPED_TRACE(c.name);
        Create("Plain", "EXENAME=/nonexistent/program");
        Retitle("Plain", c.title);
        std::string quoted = "\"" + std::string(c.shown) + "\"";

        Outcome listed = Run({"list", "Programs"});
        EXPECT_TRUE(Contains(listed.out, "\n  " + quoted + "  (WPTessik)\n")) << listed.out;
        EXPECT_TRUE(OnlyPrintable(listed.out)) << listed.out;
        EXPECT_EQ(Lines(listed.out), plainLines) << listed.out;

        Outcome opened = Run({"open", c.title, "--view", "settings"});
        EXPECT_TRUE(Contains(opened.out, "1. \"" + std::string(c.shown) + " - Settings\""))
            << opened.out;
        EXPECT_TRUE(OnlyPrintable(opened.out)) << opened.out;

        Outcome failed = Run({"open", c.title});
        EXPECT_TRUE(failed.err.starts_with("wpdesk: " + quoted + " opened no view running: "))
            << failed.err;

        ASSERT_EQ(Run({"delete", c.title}).exitCode, 0);
    }
}

} // namespace
