// Names as a user gives them: any title or folder name that a listing prints (in quotes, with
// escapes) can be given back in that printed form, and every command takes it.
#include "base/printable_text.h"
#include "desktop_fixture.h"

namespace {

using wpt::Contains;
using wpt::Outcome;
using wpt::RunWpdesk;

struct NameCase {
    const char *name;
    std::string title;
    bool refused; // new titles cannot be so; a desktop of an earlier wpdesk may hold them
};

const NameCase kNames[] = {
    {"Quotes", "A \"q\" b", false},
    {"QuotesAllAround", "\"Clock\"", false},
    {"Backslashes", "C:\\new\\", false},
    {"Controls", "Line\nbreak\tand\x1B[2J", true},
    {"C1Control",
     "a\xC2\x9B"
     "b",
     true},
    {"Letters", "Caf\xC3\xA9 \xE6\x99\x82", false},
    {"RightToLeftOverride",
     "evil\xE2\x80\xAE"
     "exe.txt",
     false},
    {"ZeroWidthSpaceAndByteOrderMark",
     "\xEF\xBB\xBF"
     "Clock\xE2\x80\x8B",
     false},
    {"ByteThatIsNoUtf8",
     "Gr\xFF"
     "e",
     true},
    {"AboveU10FFFF", "x\xF4\x90\x80\x80", true},
};

using Names = wpt::DesktopTest;

// The printed form is what the list shows; given back, it names the object in every command.
TEST_F(Names, PrintedTitlesNameTheirObjectsBack)
{
    for (const NameCase &c : kNames) {
        SCOPED_TRACE(c.name);
        const std::string printed = text::Quoted(c.title);
        if (c.refused) {
            Create("Old");
            Retitle("Old", c.title);
        } else {
            Create(printed); // create reads the printed form too
        }
        EXPECT_TRUE(StoredFlags(c.title).has_value()) << "stored under the title itself";
        ASSERT_TRUE(Contains(Run({"list", "Programs"}).out, "\n  " + printed + "  (WPTessik)\n"));

        Outcome opened = Run({"open", printed, "--view", "settings"});
        EXPECT_EQ(opened.exitCode, 0) << opened.err;
        EXPECT_TRUE(Contains(opened.out, "Opening " + printed + " from")) << opened.out;
        Outcome set = Run({"settings", printed, "--close-on-run", "on"});
        EXPECT_EQ(set.exitCode, 0) << set.err;
        EXPECT_EQ(StoredFlags(c.title), wpt::Bytes(2));
        Outcome deleted = Run({"delete", printed});
        EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
        EXPECT_FALSE(StoredFlags(c.title).has_value());
    }
}

// A word without quotes around it is the name as it is; with them, the printed form. So a title
// in quotes and the same title without are told apart.
TEST_F(Names, QuotedAndPlainTitlesStayApart)
{
    Create("Clock");
    Create("\"\\\"Clock\\\"\""); // the title "Clock", quotes included
    ASSERT_EQ(Run({"settings", "\"Clock\"", "--close-on-settings", "on"}).exitCode, 0);
    ASSERT_EQ(Run({"settings", "\"\\\"Clock\\\"\"", "--close-on-run", "on"}).exitCode, 0);
    EXPECT_EQ(StoredFlags("Clock"), wpt::Bytes(1));
    EXPECT_EQ(StoredFlags("\"Clock\""), wpt::Bytes(2));

    ASSERT_EQ(Run({"folder", "\"My \\\"Files\\\"\""}).exitCode, 0);
    EXPECT_TRUE(Contains(Run({"list"}).out, "\nFolder \"My \\\"Files\\\"\": no objects\n"));
    EXPECT_EQ(Run({"list", "My \"Files\""}).exitCode, 0) << "the name as it is";
    EXPECT_EQ(Run({"list", "\"My \\\"Files\\\"\""}).exitCode, 0) << "the printed form";
    Outcome moved = Run({"create", "WPTessik", "Editor", "--in", "\"My \\\"Files\\\"\""});
    EXPECT_EQ(moved.exitCode, 0) << moved.err;
}

// Completion offers only names that can be typed as they are: a name that is shown escaped
// would reach the terminal raw, its invisible characters and all.
TEST_F(Names, CompletionLeavesOutNamesThatAreShownEscaped)
{
    Create("Evil twin");
    for (const char *title : {"Evil\xE2\x80\xAE"
                              "exe.txt",
                              "Evil\x1B[2J", "Evil\xFF"}) {
        Create("Hidden");
        Retitle("Hidden", title);
    }
    Outcome completed = RunWpdesk({"__complete", "wpdesk open Ev"}, {}, {"WPDESK_DIR=" + Dir()});
    EXPECT_EQ(completed.exitCode, 0) << completed.err;
    EXPECT_EQ(completed.out, "Evil twin\n");
}

// The nearest names first, at most three, letter case aside.
TEST_F(Names, SuggestsTheClosestNames)
{
    for (const char *title : {"Clock 4", "Clock 2", "Clock 1", "Clock 3", "Editor"})
        Create(title);
    Outcome failed = Run({"open", "clock"});
    EXPECT_EQ(failed.err, "wpdesk: no object or folder \"clock\" on this desktop; did you mean "
                          "\"Clock 1\", \"Clock 2\" or \"Clock 3\"?\n");
}

} // namespace
