// A record's title edited in place on the screen: F2 opens it over the record's title, all
// selected; Enter keeps what was typed, Escape drops it, and a click elsewhere keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_session.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

// Edits a record's title with keys and clicks sent through a headless session, then checks both
// what is drawn and what the owner hears. SetUp puts OwnerProc in front of the frame's own window
// procedure; it turns each CN_ENDEDIT into one line of g_ended, which the tests compare with the
// input they sent. The list and the earlier procedure are globals because a window procedure gets
// no pointer to the fixture, so SetUp has to clear and set them for each test.
std::vector<std::string> g_ended; // what the owner heard at each CN_ENDEDIT
PFNWP g_ownerBefore = nullptr;

MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The high half of mp1 carries the notification code. The id and text are copied into a string
    // at once, so the list needs nothing from the edit data later: record 2 gives "2 Memo" when
    // kept and, with a null pszText, "2 (dropped)".
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == CN_ENDEDIT) {
        const auto *edit = static_cast<const CNREDITDATA *>(mp2);
        g_ended.push_back(std::to_string(edit->ulRecordId) + " " +
                          (edit->pszText ? edit->pszText : "(dropped)"));
        return 0;
    }
    return g_ownerBefore(hwnd, msg, mp1, mp2);
}

class TitleEditOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        g_ended.clear();
        hab = WinInitialize(0);
        ULONG flags = FCF_TITLEBAR;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Folder", 0, 0,
                                   0, &container);
        ASSERT_NE(frame, 0u);
        g_ownerBefore = WinSubclassWindow(frame, OwnerProc);
        ASSERT_TRUE(win::host::SetContainerRecords(
            container, {{1, "Clock", "program"}, {2, "Notes", "object"}, {3, "Mail", "object"}}));
        WinSetFocus(HWND_DESKTOP, container);
        // The argument is an index counted from 0, not an id: 1 selects Notes, whose id is 2,
        // hence the "2" in the owner's lines.
        win::host::SelectRecord(container, 1);
        x.Settle();
    }
    void TearDown() override { WinTerminate(hab); }

    HWND Editor() { return win::host::QueryContainer(container)->editor; }
    std::optional<DisplayItem> Item(ItemKind kind, HWND hwnd)
    {
        return x.FindItem(frame, [&](const DisplayItem &i) { return i.kind == kind && i.hwnd == hwnd; });
    }

    wpt::HeadlessSession x;
    HAB hab = 0;
    HWND frame = 0, container = 0;
};

TEST_F(TitleEditOnScreen, F2OpensTheTitleOverItsRecordAndEnterKeepsWhatWasTyped)
{
    x.Press(VK_F2);
    ASSERT_NE(Editor(), 0u);
    auto field = Item(ItemKind::EntryField, Editor());
    auto record = x.FindItem(frame, [](const DisplayItem &i) {
        return i.kind == ItemKind::Record && i.index == 1;
    });
    ASSERT_TRUE(field && record);
    EXPECT_EQ(field->text, "Notes");
    EXPECT_GT(field->rect.y, record->rect.y) << "below the icon, over the title";
    EXPECT_LT(field->rect.y, record->rect.y + record->rect.cy);
    EXPECT_TRUE(Item(ItemKind::EntrySelection, Editor())) << "the whole title is selected";
    EXPECT_TRUE(Item(ItemKind::Cursor, Editor()));

    // The selected title is replaced by the first key, so the result is "Memo" and not "Notes"
    // with something added.
    x.Type("Memo");
    x.Press(VK_NEWLINE);
    EXPECT_EQ(Editor(), 0u);
    EXPECT_EQ(win::host::QueryFocusWindow(), container);
    EXPECT_EQ(g_ended, std::vector<std::string>{"2 Memo"});
    EXPECT_FALSE(x.FindItem(frame, [](const DisplayItem &i) { return i.kind == ItemKind::EntryField; }));
}

TEST_F(TitleEditOnScreen, EscapeDropsTheTitleAndAClickElsewhereKeepsIt)
{
    x.Press(VK_F2);
    x.Type("Memo");
    x.Press(VK_ESC);
    EXPECT_EQ(Editor(), 0u);

    // The list is not cleared between the two edits, so the check below also proves their order.
    x.Press(VK_F2);
    x.Type("Pad");
    auto other = x.FindItem(frame, [](const DisplayItem &i) {
        return i.kind == ItemKind::Record && i.index == 2;
    });
    ASSERT_TRUE(other);
    x.Click(x.ScreenPoint(frame, *other));
    EXPECT_EQ(Editor(), 0u);
    EXPECT_EQ(win::host::QueryContainer(container)->selection, 2) << "the click did its own work";
    EXPECT_EQ(g_ended, (std::vector<std::string>{"2 (dropped)", "2 Pad"}));

    // A click in the field itself places the cursor and keeps the edit open.
    x.Press(VK_F2);
    auto field = Item(ItemKind::EntryField, Editor());
    ASSERT_TRUE(field);
    x.Click(x.ScreenPoint(frame, *field));
    EXPECT_NE(Editor(), 0u);
}

} // namespace
