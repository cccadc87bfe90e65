// An entry field on the screen: what it shows (its text scrolled to the cursor, the selection,
// the cursor while it has the keyboard), the keys typed into it, and the pointer in it.
#include <gtest/gtest.h>

#include "headless_session.h"
#include "modules/resources.h"
#include "win/dialogs.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;
using win::host::Selection;

class EntryOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        modules::DialogTemplate dialog;
        const ULONG field = WS_VISIBLE | WS_TABSTOP | ES_MARGIN;
        dialog.items = {{.id = 1,
                         .windowClass = WC_FRAME,
                         .style = WS_VISIBLE,
                         .x = 10,
                         .y = 0,
                         .cx = 160,
                         .cy = 60,
                         .text = "Fields",
                         .controlData = {}},
                        {.id = 2,
                         .windowClass = WC_ENTRYFIELD,
                         .style = field,
                         .x = 10,
                         .y = 40,
                         .cx = 140,
                         .cy = 12,
                         .text = "",
                         .controlData = {}},
                        {.id = 3,
                         .windowClass = WC_ENTRYFIELD,
                         .style = field,
                         .x = 10,
                         .y = 20,
                         .cx = 40,
                         .cy = 12,
                         .text = "",
                         .controlData = {}}};
        frame = win::CreateDialog(HWND_DESKTOP, 0, WinDefDlgProc, dialog, nullptr);
        ASSERT_NE(frame, 0u);
        wide = WinWindowFromID(frame, 2);
        narrow = WinWindowFromID(frame, 3);
        WinSendMsg(wide, EM_SETTEXTLIMIT, MPFROMSHORT(200), 0);
        WinSendMsg(narrow, EM_SETTEXTLIMIT, MPFROMSHORT(200), 0);
        x.Settle();
    }
    void TearDown() override { WinTerminate(hab); }

    std::optional<DisplayItem> Part(HWND field, ItemKind kind)
    {
        return x.FindItem(frame,
                          [&](const DisplayItem &i) { return i.hwnd == field && i.kind == kind; });
    }
    std::string Text(HWND field) { return win::host::QueryEntryField(field)->text; }
    // A point of the field on the screen, `dx` pixels into it from the left (negative: from the
    // right).
    screen::Point At(HWND field, int dx)
    {
        DisplayItem box = *Part(field, ItemKind::EntryField);
        int x0 = dx >= 0 ? box.rect.x + dx : box.rect.x + box.rect.cx + dx;
        return x.backend->ToScreen(frame, {x0, box.rect.y + box.rect.cy / 2});
    }

    wpt::HeadlessSession x;
    HAB hab = 0;
    HWND frame = 0, wide = 0, narrow = 0;
};

TEST_F(EntryOnScreen, KeysTypeIntoTheFieldThatHasTheKeyboardAndTheCursorFollows)
{
    x.Click(At(wide, 5));
    ASSERT_EQ(win::host::QueryFocusWindow(), wide);
    ASSERT_TRUE(Part(wide, ItemKind::Cursor));
    EXPECT_FALSE(Part(narrow, ItemKind::Cursor)) << "only the field with the keyboard shows one";
    int start = Part(wide, ItemKind::Cursor)->rect.x;

    x.Type("Gr");
    x.Type("ü");  // what a dead key and a letter compose to
    x.Type("ße"); // an input method may end a composition with several characters
    EXPECT_EQ(Text(wide), "Grüße");
    EXPECT_EQ(Part(wide, ItemKind::EntryField)->text, "Grüße");
    EXPECT_GT(Part(wide, ItemKind::Cursor)->rect.x, start);

    // A held key types again; Shift+Left selects, and what is selected shows as selected.
    x.Key(VK_BACKSPACE, true);
    x.screen->Key({VK_BACKSPACE, true, true, 0, {}});
    x.Key(VK_BACKSPACE, false);
    EXPECT_EQ(Text(wide), "Grü");
    x.Key(VK_SHIFT, true);
    x.Press(VK_LEFT);
    x.Key(VK_SHIFT, false);
    auto selection = Part(wide, ItemKind::EntrySelection);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->text, "Grü");
    EXPECT_EQ(selection->rect.x, Part(wide, ItemKind::Cursor)->rect.x)
        << "the cursor went left: the selection starts there";
    EXPECT_GT(selection->rect.cx, 0);
    EXPECT_EQ(win::host::QueryClipboardText(Selection::Primary), "ü");

    // Ctrl+C and Ctrl+V go through the backend's clipboard.
    x.Key(VK_CTRL, true);
    x.Type("c");
    x.Key(VK_CTRL, false);
    EXPECT_EQ(x.backend->SelectionText(Selection::Clipboard), "ü");
    x.backend->SetSelectionText(Selection::Clipboard, "n");
    x.Key(VK_CTRL, true);
    x.Type("v");
    x.Key(VK_CTRL, false);
    EXPECT_EQ(Text(wide), "Grn");

    // Tab goes to the next field, its whole text selected to be typed over.
    WinSetWindowText(narrow, "old");
    x.Press(VK_TAB);
    EXPECT_EQ(win::host::QueryFocusWindow(), narrow);
    x.Type("new");
    EXPECT_EQ(Text(narrow), "new");
}

TEST_F(EntryOnScreen, ALongTextScrollsSoThatTheCursorAlwaysShows)
{
    WinSetFocus(HWND_DESKTOP, narrow);
    x.Type("a rather long text for a narrow field");
    DisplayItem box = *Part(narrow, ItemKind::EntryField);
    DisplayItem cursor = *Part(narrow, ItemKind::Cursor);
    EXPECT_LT(box.level, box.rect.x) << "scrolled: the text starts left of the field";
    EXPECT_GE(cursor.rect.x, box.rect.x);
    EXPECT_LT(cursor.rect.x, box.rect.x + box.rect.cx);

    // Moving the cursor within what shows scrolls nothing; Home shows the start.
    x.Press(VK_LEFT);
    EXPECT_EQ(Part(narrow, ItemKind::EntryField)->level, box.level);
    x.Press(VK_HOME);
    box = *Part(narrow, ItemKind::EntryField);
    cursor = *Part(narrow, ItemKind::Cursor);
    EXPECT_GT(box.level, box.rect.x);
    EXPECT_EQ(cursor.rect.x, box.level);
    EXPECT_EQ(x.backend->Pixel(frame, cursor.rect.x, cursor.rect.y + cursor.rect.cy / 2),
              0x000000ul)
        << "the cursor is painted";
}

TEST_F(EntryOnScreen, ThePointerPlacesTheCursorSelectsAndPastesThePrimarySelection)
{
    WinSetWindowText(wide, "alpha beta gamma");
    x.Click(At(wide, -2)); // right of the text: its end
    EXPECT_EQ(win::host::QueryEntryField(wide)->cursor, 16u);
    x.Click(At(wide, 1), screen::kLeftButton, 1000); // the field's left edge: the start
    EXPECT_EQ(win::host::QueryEntryField(wide)->cursor, 0u);

    // A drag selects from where the button went down to where it is.
    x.MoveTo(At(wide, 1));
    x.Button(screen::kLeftButton, true, 1000);
    x.MoveTo(At(wide, -2));
    x.Button(screen::kLeftButton, false);
    auto info = win::host::QueryEntryField(wide);
    EXPECT_EQ(info->anchor, 0u);
    EXPECT_EQ(info->cursor, 16u);
    EXPECT_EQ(x.backend->SelectionText(Selection::Primary), "alpha beta gamma");

    // A double-click selects the word under the pointer.
    x.Click(At(wide, -2), screen::kLeftButton, 1000);
    x.Click(At(wide, -2), screen::kLeftButton, 10);
    info = win::host::QueryEntryField(wide);
    EXPECT_EQ(info->anchor, 11u);
    EXPECT_EQ(info->cursor, 16u) << "gamma";
    x.Click(At(wide, 1), screen::kLeftButton, 1000);

    // The middle button pastes what another program selected where it is pressed.
    x.backend->SetSelectionText(Selection::Primary, "delta ");
    x.Click(At(wide, 1), screen::kMiddleButton);
    EXPECT_EQ(Text(wide), "delta alpha beta gamma");
}

} // namespace
