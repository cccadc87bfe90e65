// The display list as it is written for another process to read: written and read back, and bad
// text refused rather than half read.
#include <gtest/gtest.h>

#include "screen/display_item.h"
#include "screen/display_text.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

TEST(DisplayList, ReadsBackWhatItWrote)
{
    DisplayItem record;
    record.kind = ItemKind::Record;
    record.hwnd = 0x10003;
    record.rect = {8, 40, 96, 58};
    record.state = screen::kSelected;
    record.text = "Tab\there, line\nthere";
    record.text2 = "program";
    record.index = 2;
    record.id = 103;
    DisplayItem menu;
    menu.kind = ItemKind::MenuItem;
    menu.level = 1;
    menu.text = "Open as \u00e9t\u00e9";
    auto read = screen::ParseDisplayList(screen::Serialize({record, menu}));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].text, "Tab here, line there") << "one item, one line";
    record.text = (*read)[0].text;
    EXPECT_EQ((*read)[0], record);
    EXPECT_EQ((*read)[1], menu);
}

TEST(DisplayList, RefusesMalformedLines)
{
    const char *cases[] = {
        "frame\t1\t0\t0\t10\t10\t0\t-1\t0\t0\ttitle\n",          // a field short
        "window\t1\t0\t0\t10\t10\t0\t-1\t0\t0\ttitle\t\n",       // no such kind
        "frame\tone\t0\t0\t10\t10\t0\t-1\t0\t0\ttitle\t\n",      // not a number
        "frame\t1\t0\t0\t10\t10\t0\t-1\t0\t0\ttitle\t\textra\n", // a field too many
    };
    for (const char *text : cases)
        EXPECT_FALSE(screen::ParseDisplayList(text)) << text;
    EXPECT_TRUE(screen::ParseDisplayList(""));
}

TEST(DisplayText, KeepsUtf8EscapesControlsAndReadsOtherBytesAsCodePage437)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"Folder", "Folder"},
        {"caf\xC3\xA9", "caf\u00e9"}, // UTF-8 stays
        {"caf\x82", "caf\u00e9"},     // 0x82 is é in code page 437
        {"\xBA\xB3", "\u2551\u2502"}, // box drawing
        {"\xE1 \xFE", "\u00df \u25a0"},
        {"a\xC3", "a\u251c"}, // a UTF-8 start with nothing after it is a letter of its own
        {"\xF4\x90\x80\x80", "\u2320\u00c9\u00c7\u00c7"}, // past U+10FFFF: four letters
        // Controls and invisible characters are shown as the escapes a listing prints.
        {"evil\xE2\x80\xAE"
         "exe.txt",
         "evil\\u202Eexe.txt"},
        {"a\xC2\x9B"
         "b",
         "a\\u009Bb"},
        {"Line\nbreak\x1B", "Line\\nbreak\\x1B"},
        {"\xEF\xBB\xBF"
         "Clock\xE2\x80\x8B",
         "\\uFEFFClock\\u200B"},
        {"C:\\new", "C:\\new"}, // a backslash is no escape on the screen
    };
    for (const auto &c : cases)
        EXPECT_EQ(screen::DisplayText(c.in), c.out) << c.in;
}

} // namespace
