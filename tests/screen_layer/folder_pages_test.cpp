// The class's settings notebook on the screen, as the shell builds it: the "Folder" tab turned
// to with a click, its check boxes and its key list worked with the mouse and the keyboard.
#include <gtest/gtest.h>

#include "headless_session.h"
#include "pages_fixture.h"
#include "profile/prf.h"
#include "screen/display_list.h"
#include "screen/layout_sizes.h"
#include "spy_expect.h"
#include "wptessik_ids.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

// Each test starts with the settings notebook open and its "Folder" tab drawn. Input goes in
// through x as clicks and keys. Results are then read from three sides: the display items on the
// screen, the state the windows keep, and the notification codes the spy recorded. Tests that need
// the key list call ToKeyPage first, since it is what fills in list.
class FolderPagesOnScreen : public wpt::PagesTest {
  protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // An ASSERT that fails inside the base SetUp only returns from that function, so without
        // this check the notebook would be opened on a half-made fixture.
        if (HasFatalFailure())
            return;
        OpenSettings();
        ASSERT_NE(frame, 0u);
        ASSERT_TRUE(x.Holds([&] { return Find(ItemKind::Tab, "Folder").has_value(); }));
    }

    std::optional<DisplayItem> Find(ItemKind kind, const std::string &text = {}, HWND in = 0)
    {
        // A zero window means the notebook's frame, and an empty text matches any item of the
        // kind. A text that is given must match the whole label, not a part of it.
        return x.FindItem(in ? in : frame, [&](const DisplayItem &i) {
            return i.kind == kind && (text.empty() || i.text == text);
        });
    }
    void ClickOn(ItemKind kind, const std::string &text = {}, HWND in = 0)
    {
        auto item = Find(kind, text, in);
        // A failure here leaves only this helper and the test carries on, which is why callers
        // follow a click with an asserted wait for its effect.
        ASSERT_TRUE(item) << screen::KindName(kind) << " " << text;
        // The item's rectangle belongs to the window it was found in, so the same window has to be
        // used to turn it into a screen point.
        x.Click(x.ScreenPoint(in ? in : frame, *item));
    }
    ULONG TopPage() { return win::host::QueryNotebook(notebook)->topPage; }
    // Pages count from 1 and are found by their place after the page that carries the tab text.
    // With that page at index 5, FolderPage(2) is the id of pages[6]. The caller must ask only for
    // pages the section has; 0 means that no page has the tab.
    ULONG FolderPage(int page)
    {
        auto pages = Pages();
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i].tabText == "Folder")
                return pages[i + page - 1].id;
        return 0;
    }
    // The notification codes of the WM_CONTROL messages the pages' procedures received.
    static std::vector<USHORT> ControlCodes()
    {
        std::vector<USHORT> codes;
        // Argument 1 of a recorded call is the message and argument 2 its first parameter, with
        // the control's id in the low 16 bits and the notification code above it: 0x00040066 gives
        // code 4. The codes keep the order in which they arrived.
        for (const spy::Call &call : wpt::CallsNamed(spy::Calls(), "Message"))
            if (std::get<std::uint64_t>(call.args[1]) == WM_CONTROL)
                codes.push_back(static_cast<USHORT>(std::get<std::uint64_t>(call.args[2]) >> 16));
        return codes;
    }
    // Goes to the second "Folder" page the way a user does: the tab leads to the first page, and
    // the arrow with index 1 leads on from there. Each step is waited for, because the next click
    // needs what the step before it put on the screen.
    void ToKeyPage()
    {
        ClickOn(ItemKind::Tab, "Folder");
        ASSERT_TRUE(x.Holds([&] { return TopPage() == FolderPage(1); }));
        auto next = x.FindItem(
            frame, [](const DisplayItem &i) { return i.kind == ItemKind::Arrow && i.index == 1; });
        ASSERT_TRUE(next);
        x.Click(x.ScreenPoint(frame, *next));
        ASSERT_TRUE(x.Holds([&] { return TopPage() == FolderPage(2); }));
        ASSERT_TRUE(x.Holds([&] { return Find(ItemKind::DropDown).has_value(); }));
        // The drop-down's window is also the one placed on the screen by itself while the list is
        // down, so tests use this handle both to query the list and to find its items.
        list = Find(ItemKind::DropDown)->hwnd;
    }

    wpt::HeadlessSession x;
    HWND list = 0;
};

TEST_F(FolderPagesOnScreen, AClickOnTheTabTurnsToThePageWithItsOptions)
{
    // Taken before the click, to show that the tab really turned a page and was not on top
    // already.
    ULONG before = TopPage();
    ClickOn(ItemKind::Tab, "Folder");
    ASSERT_TRUE(x.Holds([&] { return TopPage() == FolderPage(1); }));
    EXPECT_NE(before, TopPage());
    // The top page is the notebook's own record while the controls are display items, so the
    // page's contents are waited for separately.
    ASSERT_TRUE(x.Holds([&] {
        return Find(ItemKind::CheckBox, "opening settings notebook").has_value() &&
               Find(ItemKind::CheckBox, "executing program").has_value() &&
               Find(ItemKind::GroupBox, "Close folder upon").has_value();
    }));
    EXPECT_TRUE(Find(ItemKind::Tab, "Folder")->state & screen::kTop);
    EXPECT_NE(Find(ItemKind::StatusLine)->text.find("Page 1 of 2"), std::string::npos);
    // Dialog units became pixels through the font: the group box holds its check boxes.
    screen::Rect box = Find(ItemKind::GroupBox)->rect;
    screen::Rect check = Find(ItemKind::CheckBox, "executing program")->rect;
    // Two opposite corners are enough to place a whole rectangle. The far edge is exclusive, hence
    // the 1 taken off: x = 10 with cx = 5 covers 10 to 14.
    EXPECT_TRUE(box.Contains(check.x, check.y) &&
                box.Contains(check.x + check.cx - 1, check.y + check.cy - 1));
}

TEST_F(FolderPagesOnScreen, APageLoadedAsADialogOfItsOwnShowsToScale)
{
    HWND dialog = LoadPage(1);
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(x.Holds([&] {
        return x
            .FindItem(dialog,
                      [](const DisplayItem &i) {
                          return i.kind == ItemKind::CheckBox && i.text == "executing program";
                      })
            .has_value();
    }));
    // Dialog units through the font's average character, 4 to its width and 8 to its height.
    screen::TextMetrics metrics;
    auto info = win::host::QueryWindowInfo(dialog);
    auto placed = x.backend->Placed(dialog);
    ASSERT_TRUE(placed);
    // The size in dialog units is that of the inside, so a border is added on both sides. With an
    // average character 8 pixels wide, 100 units become 100 * 8 / 4 = 200 pixels, plus two
    // borders.
    EXPECT_EQ(placed->cx, metrics.UnitsToX(info->cx) + 2 * screen::kBorder);
    EXPECT_EQ(placed->cy, metrics.UnitsToY(info->cy) + 2 * screen::kBorder);
    auto check = x.FindItem(dialog, [](const DisplayItem &i) {
        return i.kind == ItemKind::CheckBox && i.text == "executing program";
    });
    EXPECT_EQ(check->rect.cx, metrics.UnitsToX(91));
    // Item positions count from the window's outer edge, so one border comes before the 30 units.
    // The width above is a plain conversion with no border in it.
    EXPECT_EQ(check->rect.x, screen::kBorder + metrics.UnitsToX(30));
    WinSendMsg(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(x.Holds([&] { return !x.backend->Placed(dialog); }));
}

TEST_F(FolderPagesOnScreen, ACheckBoxTogglesWhenTheButtonComesUpInsideItAndNotifiesOnce)
{
    ClickOn(ItemKind::Tab, "Folder");
    ASSERT_TRUE(
        x.Holds([&] { return Find(ItemKind::CheckBox, "executing program").has_value(); }));
    DisplayItem box = *Find(ItemKind::CheckBox, "executing program");
    screen::Point inside = x.ScreenPoint(frame, box);
    // Three box heights away is past the box wherever in it the first point lies.
    screen::Point outside = {inside.x, inside.y + 3 * box.rect.cy};

    ULONG flags = Flags();
    spy::Start();
    x.MoveTo(inside);
    x.Button(1, true);
    // Where nothing should change, waiting for a condition proves little, as it would hold at
    // once. The session is settled first so that a toggle made too early would show.
    x.Settle();
    EXPECT_EQ(Flags(), flags) << "nothing happens while the button is down";
    EXPECT_FALSE(Find(ItemKind::CheckBox, "executing program")->state & screen::kChecked);
    x.Button(1, false);
    ASSERT_TRUE(x.Holds([&] { return Flags() != flags; }));
    // Only the bit of value 2 may change: flags of 5 become 7, and flags of 7 become 5. The other
    // options must stay as they were.
    EXPECT_EQ(Flags(), flags ^ 2u);
    EXPECT_EQ(ControlCodes(), std::vector<USHORT>{BN_CLICKED}) << wpt::Dump(spy::Calls());
    ASSERT_TRUE(x.Holds([&] {
        return (Find(ItemKind::CheckBox, "executing program")->state & screen::kChecked) != 0;
    }));

    // Pressed inside and let go outside: the user changed their mind.
    spy::Start();
    x.MoveTo(inside);
    x.Button(1, true);
    x.MoveTo(outside);
    x.Button(1, false);
    x.Settle();
    // The toggle from the first half still stands, so the value to keep is the changed one, not
    // the one first read.
    EXPECT_EQ(Flags(), flags ^ 2u);
    EXPECT_TRUE(ControlCodes().empty());
    spy::Stop();
}

TEST_F(FolderPagesOnScreen, TabGoesFromCheckBoxToCheckBoxAndSpaceClicksTheOneWithTheFocus)
{
    ClickOn(ItemKind::Tab, "Folder");
    ASSERT_TRUE(
        x.Holds([&] { return Find(ItemKind::CheckBox, "executing program").has_value(); }));
    // Asks for both the focus mark on the drawn box and the keyboard focus of its window, so that
    // neither can move without the other. A box that is not on the screen counts as not focused.
    auto focused = [&](const char *text) {
        auto box = Find(ItemKind::CheckBox, text);
        return box && (box->state & screen::kFocused) && win::host::QueryFocusWindow() == box->hwnd;
    };
    ClickOn(ItemKind::CheckBox, "opening settings notebook");
    ASSERT_TRUE(x.Holds([&] { return focused("opening settings notebook"); }));
    // Read after the click above, which toggles its own box as well as giving it the focus. The
    // comparison below must see only what Space changes.
    ULONG flags = Flags();
    x.Press(VK_TAB);
    ASSERT_TRUE(x.Holds([&] { return focused("executing program"); }));
    x.Press(VK_SPACE);
    ASSERT_TRUE(x.Holds([&] { return Flags() == (flags ^ 2u); }));
    x.Key(VK_SHIFT, true);
    x.Press(VK_TAB);
    x.Key(VK_SHIFT, false);
    EXPECT_TRUE(x.Holds([&] { return focused("opening settings notebook"); }));
    // Before the page's first control come the notebook's tabs, and before them its last.
    x.Press(VK_BACKTAB);
    EXPECT_TRUE(x.Holds([&] {
        return win::host::QueryFocusWindow() == notebook &&
               (Find(ItemKind::Tab, "Folder")->state & screen::kFocused);
    }));
    x.Press(VK_BACKTAB);
    EXPECT_TRUE(x.Holds([&] { return focused("executing program"); })) << "round the page";
}

TEST_F(FolderPagesOnScreen, APickInTheDroppedListSendsSelectionThenConfirmation)
{
    ToKeyPage();
    ClickOn(ItemKind::DropDown);
    ASSERT_TRUE(x.Holds([&] { return x.backend->Placed(list).has_value(); }));
    EXPECT_TRUE(win::host::QueryList(list)->dropped);
    EXPECT_TRUE(Find(ItemKind::DropDown)->state & screen::kDropped);
    EXPECT_EQ(x.backend->Stacking().front(), list) << "above every window";

    // Recording starts once the list is down, so codes sent while it drops are not counted among
    // those of the pick.
    spy::Start();
    ClickOn(ItemKind::ListItem, "F12", list);
    ASSERT_TRUE(x.Holds([&] { return StoredKey().first == VK_F12; }));
    spy::Stop();
    EXPECT_EQ(ControlCodes(), (std::vector<USHORT>{CBN_SELECTIONCHANGED, CBN_SELECTIONCONFIRMED}));
    EXPECT_FALSE(win::host::QueryList(list)->dropped);
    EXPECT_TRUE(x.Holds([&] { return !x.backend->Placed(list); }));
    EXPECT_TRUE(x.Holds([&] { return Find(ItemKind::DropDown)->text == "F12"; }));
}

TEST_F(FolderPagesOnScreen, InTheDroppedListTheArrowKeysMoveAndEnterPicks)
{
    ToKeyPage();
    ClickOn(ItemKind::DropDown);
    ASSERT_TRUE(x.Holds([&] { return x.backend->Placed(list).has_value(); }));
    // The page shows the stored key in the box without selecting it: the list starts there.
    LONG start = screen::CurrentListItem(list);
    // The expected key at the end is worked out from this starting place.
    ASSERT_EQ(start, 0) << "Shift keys";
    auto shown = x.FindItem(
        list, [](const DisplayItem &i) { return i.kind == ItemKind::ListItem && i.index == 0; });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->state & screen::kSelected) << "drawn as the current item";
    spy::Start();
    for (LONG vkey : {VK_DOWN, VK_DOWN, VK_UP, VK_DOWN, VK_NEWLINE})
        x.Press(vkey);
    ASSERT_TRUE(x.Holds([&] { return !win::host::QueryList(list)->dropped; }));
    spy::Stop();
    // Down, Down, Up, Down is 1 + 1 - 1 + 1, two items below the start.
    LONG picked = start + 2;
    EXPECT_EQ(win::host::QueryList(list)->selection, picked);
    // Five key presses leave six codes, and the 7 comes once, at the very end.
    EXPECT_EQ(ControlCodes(), (std::vector<USHORT>{4, 4, 4, 4, 4, 7}));
    // Item 0 is Shift and the function keys follow from item 1, so item n holds VK_F1 + n - 1.
    // Here picked is 2, which gives F2.
    EXPECT_EQ(StoredKey().first, picked == 0 ? VK_SHIFT : ULONG(VK_F1 + picked - 1));
}

TEST_F(FolderPagesOnScreen, EnterInAJustDroppedListConfirmsTheKeyItShows)
{
    // F5 is stored when the notebook opens: the page shows it in the box without selecting it.
    ULONG vkKey = VK_F5;
    // The key is stored before the notebook is opened again because the page already open was
    // built from the earlier setting.
    ASSERT_TRUE(
        PrfWriteProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik", &vkKey, sizeof vkKey));
    CloseSettings();
    ASSERT_NE(OpenSettings(), 0u);
    ASSERT_TRUE(x.Holds([&] { return Find(ItemKind::Tab, "Folder").has_value(); }));
    ToKeyPage();
    // The box shows F5 while the list has no selection, which is the state Enter has to cope with.
    ASSERT_EQ(win::host::QueryList(list)->selection, LIT_NONE);
    ASSERT_TRUE(x.Holds([&] { return Find(ItemKind::DropDown)->text == "F5"; }));
    ClickOn(ItemKind::DropDown);
    ASSERT_TRUE(x.Holds([&] { return x.backend->Placed(list).has_value(); }));
    spy::Start();
    x.Press(VK_NEWLINE);
    ASSERT_TRUE(x.Holds([&] { return !win::host::QueryList(list)->dropped; }))
        << "Enter left the list dropped";
    spy::Stop();
    EXPECT_EQ(ControlCodes(), (std::vector<USHORT>{CBN_SELECTIONCHANGED, CBN_SELECTIONCONFIRMED}));
    auto picked = win::host::QueryList(list);
    // LIT_NONE is negative, so this must hold before the selection is used as an index below.
    ASSERT_GE(picked->selection, 0);
    EXPECT_EQ(picked->items[picked->selection], "F5");
    EXPECT_EQ(StoredKey().first, ULONG(VK_F5));
}

TEST_F(FolderPagesOnScreen, EscapeOrAClickElsewherePutsTheListAwayUnpicked)
{
    ToKeyPage();
    LONG selection = win::host::QueryList(list)->selection;
    for (bool escape : {true, false}) {
        ClickOn(ItemKind::DropDown);
        ASSERT_TRUE(x.Holds([&] { return x.backend->Placed(list).has_value(); }));
        spy::Start();
        if (escape) {
            x.Press(VK_ESC);
        } else {
            ClickOn(ItemKind::Tab, "Folder"); // the click puts the list away and does no more
        }
        EXPECT_TRUE(x.Holds([&] { return !win::host::QueryList(list)->dropped; }))
            << (escape ? "Escape" : "a click elsewhere");
        EXPECT_TRUE(x.Holds([&] { return !x.backend->Placed(list); }));
        spy::Stop();
        EXPECT_TRUE(ControlCodes().empty()) << wpt::Dump(spy::Calls());
        EXPECT_EQ(win::host::QueryList(list)->selection, selection);
        // Had the click gone through to the tab, the notebook would have turned to the first
        // "Folder" page. Still being on the second shows that the click was used up by the list.
        EXPECT_EQ(TopPage(), FolderPage(2));
    }
}

TEST_F(FolderPagesOnScreen, TheNotebookOpensOnItsTabsWhichTheKeysTurn)
{
    auto topTab = [&] {
        auto tab = x.FindItem(frame, [](const DisplayItem &i) {
            return i.kind == ItemKind::Tab && (i.state & screen::kTop);
        });
        return tab ? tab->text : std::string();
    };
    // The focused tab must also be the top one. With no tab focused the answer is false, even if
    // none is on top.
    auto onTabs = [&] {
        auto tab = x.FindItem(frame, [](const DisplayItem &i) {
            return i.kind == ItemKind::Tab && (i.state & screen::kFocused);
        });
        return tab && tab->text == topTab();
    };
    std::vector<std::string> tabs;
    // Only pages with a major tab are collected, in notebook order, so neighbours in tabs are
    // neighbours on the screen but not always consecutive pages.
    for (const win::host::NotebookPage &page : Pages())
        if (page.style & BKA_MAJOR)
            tabs.push_back(page.tabText);
    // The table of steps below reads tabs[1] while it is being built, so two tabs must be certain
    // by then.
    ASSERT_GE(tabs.size(), 2u);
    ASSERT_EQ(tabs.back(), "Folder");
    EXPECT_TRUE(onTabs()) << "the keyboard starts on the tabs";
    EXPECT_EQ(topTab(), tabs.front());

    const struct {
        const char *name;
        bool ctrl;
        LONG vkey;
        std::string tab; // on top afterwards
    } steps[] = {
        {"Ctrl+Page Down", true, VK_PAGEDOWN, tabs[1]},
        {"Ctrl+Page Up", true, VK_PAGEUP, tabs[0]},
        {"Ctrl+Page Up on the first", true, VK_PAGEUP, tabs[0]},
        {"Right", false, VK_RIGHT, tabs[1]},
        {"Left", false, VK_LEFT, tabs[0]},
    };
    // The steps build on each other: each starts from the tab the one before it left on top, and
    // the last one ends on the first tab.
    for (const auto &step : steps) {
        if (step.ctrl)
            x.Key(VK_CTRL, true);
        x.Press(step.vkey);
        if (step.ctrl)
            x.Key(VK_CTRL, false);
        EXPECT_EQ(topTab(), step.tab) << step.name;
        EXPECT_TRUE(onTabs()) << step.name;
    }
    // From the first tab, one press fewer than there are tabs reaches the last: with four tabs,
    // three presses.
    for (std::size_t i = 1; i < tabs.size(); ++i)
        x.Press(VK_RIGHT);
    ASSERT_EQ(TopPage(), FolderPage(1));
    // The second page has no tab of its own: Page Down turns to it, Page Up back.
    x.Press(VK_PAGEDOWN);
    EXPECT_EQ(TopPage(), FolderPage(2));
    EXPECT_EQ(topTab(), "Folder");
    x.Press(VK_PAGEUP);
    EXPECT_EQ(TopPage(), FolderPage(1));

    // Tab goes into the page and through it, and back to the tabs.
    auto focused = [&](const char *text) {
        auto box = Find(ItemKind::CheckBox, text);
        return box && (box->state & screen::kFocused);
    };
    x.Press(VK_TAB);
    EXPECT_TRUE(x.Holds([&] { return focused("opening settings notebook"); }));
    EXPECT_FALSE(onTabs());
    x.Press(VK_TAB);
    EXPECT_TRUE(x.Holds([&] { return focused("executing program"); }));
    x.Press(VK_TAB);
    EXPECT_TRUE(x.Holds([&] { return onTabs(); })) << "after the page's last control";

    // From inside a page, Ctrl+Page Up turns away from it and leaves the keyboard on the tabs.
    x.Press(VK_TAB);
    ASSERT_TRUE(x.Holds([&] { return focused("opening settings notebook"); }));
    x.Key(VK_CTRL, true);
    x.Press(VK_PAGEUP);
    x.Key(VK_CTRL, false);
    // "Folder" is the last tab, so the one before it is at size - 2: with four tabs, tabs[2].
    EXPECT_EQ(topTab(), tabs[tabs.size() - 2]);
    EXPECT_TRUE(onTabs());
    EXPECT_EQ(win::host::QueryFocusWindow(), notebook);
}

} // namespace
