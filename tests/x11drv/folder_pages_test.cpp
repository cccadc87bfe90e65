// The class's settings notebook on the screen, as the shell builds it: the "Folder" tab turned
// to with a click, its check boxes and its key list worked with the mouse and the keyboard.
#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include "pages_fixture.h"
#include "profile/prf.h"
#include "spy_expect.h"
#include "wptessik_ids.h"
#include "x11_session.h"
#include "x11drv/display_list.h"
#include "x11drv/layout_sizes.h"

namespace {

using x11drv::DisplayItem;
using x11drv::ItemKind;

// Joins the notebook fixture to a real X session: input goes in through the X server, and results
// are read from what was drawn, the toolkit's state, the object's flags and the stored key.
class FolderPagesOnScreen : public wpt::PagesTest {
  protected:
    void SetUp() override
    {
        // The session must be ready before the base fixture does its setup.
        ASSERT_TRUE(x.Ready()) << x.Error();
        PagesTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // passed on here.
        if (HasFatalFailure())
            return;
        OpenSettings();
        ASSERT_NE(frame, 0u);
        ASSERT_TRUE(x.WaitFor([&] { return Find(ItemKind::Tab, "Folder").has_value(); }));
    }

    // An empty text matches any item of the kind, and a window of 0 means the notebook's frame.
    // The dropped list is a window of its own and has to be passed in.
    std::optional<DisplayItem> Find(ItemKind kind, const std::string &text = {}, HWND in = 0)
    {
        return x.FindItem(in ? in : frame, [&](const DisplayItem &i) {
            return i.kind == kind && (text.empty() || i.text == text);
        });
    }
    // The failed assertion leaves just this helper; the calling test runs on to its own next
    // check.
    void ClickOn(ItemKind kind, const std::string &text = {}, HWND in = 0)
    {
        auto item = Find(kind, text, in);
        ASSERT_TRUE(item) << x11drv::KindName(kind) << " " << text;
        x.Click(x.ScreenPoint(in ? in : frame, *item));
    }
    ULONG TopPage() { return win::host::QueryNotebook(notebook)->topPage; }
    // Pages count from 1, and the second "Folder" page is taken to follow the first directly: if
    // the first is found at index 3, page 2 is index 4. Without the tab the result is 0.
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
        // In a recorded message, argument 1 is the message and argument 2 is mp1, whose high 16
        // bits hold the code: 0x00070065 gives 7. The control's id in the low half is dropped.
        std::vector<USHORT> codes;
        for (const spy::Call &call : wpt::CallsNamed(spy::Calls(), "Message"))
            if (std::get<std::uint64_t>(call.args[1]) == WM_CONTROL)
                codes.push_back(static_cast<USHORT>(std::get<std::uint64_t>(call.args[2]) >> 16));
        return codes;
    }
    // Goes to the tab's second page by way of the first. Each wait lets the page turn before the
    // next item is looked up, or the click could go by the old layout. It must run before a test
    // uses the list handle.
    void ToKeyPage()
    {
        ClickOn(ItemKind::Tab, "Folder");
        ASSERT_TRUE(x.WaitFor([&] { return TopPage() == FolderPage(1); }));
        auto next = x.FindItem(
            frame, [](const DisplayItem &i) { return i.kind == ItemKind::Arrow && i.index == 1; });
        ASSERT_TRUE(next);
        x.Click(x.ScreenPoint(frame, *next));
        ASSERT_TRUE(x.WaitFor([&] { return TopPage() == FolderPage(2); }));
        ASSERT_TRUE(x.WaitFor([&] { return Find(ItemKind::DropDown).has_value(); }));
        // The drawn box carries the handle of its list, which the tests then query and click in.
        list = Find(ItemKind::DropDown)->hwnd;
    }

    wpt::X11Session x;
    HWND list = 0;
};

TEST_F(FolderPagesOnScreen, AClickOnTheTabTurnsToThePageWithItsOptions)
{
    // Kept to show that the notebook opened on another page, so that the click did the turning.
    ULONG before = TopPage();
    ClickOn(ItemKind::Tab, "Folder");
    ASSERT_TRUE(x.WaitFor([&] { return TopPage() == FolderPage(1); }));
    EXPECT_NE(before, TopPage());
    ASSERT_TRUE(x.WaitFor([&] {
        return Find(ItemKind::CheckBox, "opening settings notebook").has_value() &&
               Find(ItemKind::CheckBox, "executing program").has_value() &&
               Find(ItemKind::GroupBox, "Close folder upon").has_value();
    }));
    EXPECT_TRUE(Find(ItemKind::Tab, "Folder")->state & x11drv::kTop);
    EXPECT_NE(Find(ItemKind::StatusLine)->text.find("Page 1 of 2"), std::string::npos);
    // Dialog units became pixels through the font: the group box holds its check boxes.
    x11drv::Rect box = Find(ItemKind::GroupBox)->rect;
    // Checks two opposite corners. The far one is at width and height minus 1, the last pixel that
    // still belongs to the check box.
    x11drv::Rect check = Find(ItemKind::CheckBox, "executing program")->rect;
    EXPECT_TRUE(box.Contains(check.x, check.y) &&
                box.Contains(check.x + check.cx - 1, check.y + check.cy - 1));
}

TEST_F(FolderPagesOnScreen, APageLoadedAsADialogOfItsOwnShowsToScale)
{
    // Here the page stands outside the notebook, so its size comes from the dialog alone and can
    // be worked out exactly.
    HWND dialog = LoadPage(1);
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(x.WaitFor([&] {
        return x
            .FindItem(dialog,
                      [](const DisplayItem &i) {
                          return i.kind == ItemKind::CheckBox && i.text == "executing program";
                      })
            .has_value();
    }));
    // Dialog units through the font's average character, 4 to its width and 8 to its height.
    x11drv::TextMetrics metrics;
    auto info = win::host::QueryWindowInfo(dialog);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x.user, x.driver->XWindowOf(dialog), &attributes));
    // The border counts twice in the window's size, once for each side, but once in the position
    // of a control.
    EXPECT_EQ(attributes.width, metrics.UnitsToX(info->cx) + 2 * x11drv::kBorder);
    EXPECT_EQ(attributes.height, metrics.UnitsToY(info->cy) + 2 * x11drv::kBorder);
    auto check = x.FindItem(dialog, [](const DisplayItem &i) {
        return i.kind == ItemKind::CheckBox && i.text == "executing program";
    });
    // The box is 91 units wide and starts at unit 30. If the average character were 8 pixels wide,
    // 91 units would be 91 * 8 / 4 = 182 pixels.
    EXPECT_EQ(check->rect.cx, metrics.UnitsToX(91));
    EXPECT_EQ(check->rect.x, x11drv::kBorder + metrics.UnitsToX(30));
    WinSendMsg(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(x.WaitFor([&] { return x.driver->XWindowOf(dialog) == 0; }));
}

TEST_F(FolderPagesOnScreen, ACheckBoxTogglesWhenTheButtonComesUpInsideItAndNotifiesOnce)
{
    ClickOn(ItemKind::Tab, "Folder");
    ASSERT_TRUE(
        x.WaitFor([&] { return Find(ItemKind::CheckBox, "executing program").has_value(); }));
    DisplayItem box = *Find(ItemKind::CheckBox, "executing program");
    auto inside = x.ScreenPoint(frame, box);
    // Three box heights further down is clear of the check box, at the same horizontal position.
    std::pair<int, int> outside = {inside.first, inside.second + 3 * box.rect.cy};

    ULONG flags = Flags();
    spy::Start();
    x.MoveTo(inside);
    x.Button(1, true);
    // Nothing is expected to change yet, so there is no condition to wait for, just the input to
    // let through.
    x.Settle();
    EXPECT_EQ(Flags(), flags) << "nothing happens while the button is down";
    EXPECT_FALSE(Find(ItemKind::CheckBox, "executing program")->state & x11drv::kChecked);
    x.Button(1, false);
    ASSERT_TRUE(x.WaitFor([&] { return Flags() != flags; }));
    // Bit 2 belongs to "executing program", and the other bits must stay: flags of 1 become 3.
    EXPECT_EQ(Flags(), flags ^ 2u);
    EXPECT_EQ(ControlCodes(), std::vector<USHORT>{BN_CLICKED}) << wpt::Dump(spy::Calls());
    // The flag and the picture change at different moments, so the drawn check mark gets a wait of
    // its own.
    ASSERT_TRUE(x.WaitFor([&] {
        return (Find(ItemKind::CheckBox, "executing program")->state & x11drv::kChecked) != 0;
    }));

    // Pressed inside and let go outside: the user changed their mind.
    spy::Start();
    x.MoveTo(inside);
    x.Button(1, true);
    x.MoveTo(outside);
    x.Button(1, false);
    x.Settle();
    // Still the value after the first click. A second toggle would have brought the flags back to
    // where they started.
    EXPECT_EQ(Flags(), flags ^ 2u);
    EXPECT_TRUE(ControlCodes().empty());
    spy::Stop();
}

TEST_F(FolderPagesOnScreen, TabGoesFromCheckBoxToCheckBoxAndSpaceClicksTheOneWithTheFocus)
{
    ClickOn(ItemKind::Tab, "Folder");
    ASSERT_TRUE(
        x.WaitFor([&] { return Find(ItemKind::CheckBox, "executing program").has_value(); }));
    // Asks for both the focus as drawn and the focus as the window system has it, on the same
    // control, so the two cannot drift apart unnoticed.
    auto focused = [&](const char *text) {
        auto box = Find(ItemKind::CheckBox, text);
        return box && (box->state & x11drv::kFocused) && win::host::QueryFocusWindow() == box->hwnd;
    };
    ClickOn(ItemKind::CheckBox, "opening settings notebook");
    ASSERT_TRUE(x.WaitFor([&] { return focused("opening settings notebook"); }));
    // The click that gave the focus toggles its box too, so the starting value is taken after it
    // and the space key is measured alone.
    ULONG flags = Flags();
    x.Key("Tab", true);
    x.Key("Tab", false);
    ASSERT_TRUE(x.WaitFor([&] { return focused("executing program"); }));
    x.Key("space", true);
    x.Key("space", false);
    ASSERT_TRUE(x.WaitFor([&] { return Flags() == (flags ^ 2u); }));
    // Shift is held around Tab to go back to the first check box.
    x.Key("Shift_L", true);
    x.Key("Tab", true);
    x.Key("Tab", false);
    x.Key("Shift_L", false);
    EXPECT_TRUE(x.WaitFor([&] { return focused("opening settings notebook"); }));
}

TEST_F(FolderPagesOnScreen, APickInTheDroppedListSendsSelectionThenConfirmation)
{
    ToKeyPage();
    ClickOn(ItemKind::DropDown);
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.driver->XWindowOf(list)); }));
    EXPECT_TRUE(win::host::QueryList(list)->dropped);
    EXPECT_TRUE(Find(ItemKind::DropDown)->state & x11drv::kDropped);
    // Remembered for the check that the popup has gone from the screen, which must not depend on
    // the list still having an X window.
    unsigned long popup = x.driver->XWindowOf(list);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x.user, popup, &attributes));
    // With this attribute set, a window manager neither frames nor places the popup.
    EXPECT_TRUE(attributes.override_redirect);

    spy::Start();
    // The item is looked for in the list's own window, not in the frame.
    ClickOn(ItemKind::ListItem, "F12", list);
    ASSERT_TRUE(x.WaitFor([&] { return StoredKey().first == VK_F12; }));
    spy::Stop();
    EXPECT_EQ(ControlCodes(), (std::vector<USHORT>{CBN_SELECTIONCHANGED, CBN_SELECTIONCONFIRMED}));
    EXPECT_FALSE(win::host::QueryList(list)->dropped);
    EXPECT_TRUE(x.WaitFor([&] { return !x.Viewable(popup); }));
    EXPECT_TRUE(x.WaitFor([&] { return Find(ItemKind::DropDown)->text == "F12"; }));
}

TEST_F(FolderPagesOnScreen, InTheDroppedListTheArrowKeysMoveAndEnterPicks)
{
    ToKeyPage();
    ClickOn(ItemKind::DropDown);
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.driver->XWindowOf(list)); }));
    // The page shows the stored key in the box without selecting it: the list starts there.
    LONG start = x11drv::CurrentListItem(list);
    ASSERT_EQ(start, 0) << "Shift keys";
    auto shown = x.FindItem(
        list, [](const DisplayItem &i) { return i.kind == ItemKind::ListItem && i.index == 0; });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->state & x11drv::kSelected) << "drawn as the current item";
    spy::Start();
    for (const char *key : {"Down", "Down", "Up", "Down", "Return"}) {
        x.Key(key, true);
        x.Key(key, false);
    }
    ASSERT_TRUE(x.WaitFor([&] { return !win::host::QueryList(list)->dropped; }));
    spy::Stop();
    // From 0 the keys lead to 1, 2, 1 and 2, where Return picks.
    LONG picked = start + 2;
    EXPECT_EQ(win::host::QueryList(list)->selection, picked);
    // Four moves send 4 each, and Return sends 4 once more before its 7.
    EXPECT_EQ(ControlCodes(), (std::vector<USHORT>{4, 4, 4, 4, 4, 7}));
    // Item 0 is the Shift keys and the function keys follow, so item 2 is VK_F1 + 2 - 1, which is
    // VK_F2.
    EXPECT_EQ(StoredKey().first, picked == 0 ? VK_SHIFT : ULONG(VK_F1 + picked - 1));
}

TEST_F(FolderPagesOnScreen, EnterInAJustDroppedListConfirmsTheKeyItShows)
{
    // F5 is stored when the notebook opens: the page shows it in the box without selecting it.
    ULONG vkKey = VK_F5;
    ASSERT_TRUE(
        PrfWriteProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik", &vkKey, sizeof vkKey));
    // SetUp has already opened a notebook with the earlier key. It is closed and opened again so
    // that the page reads the new one.
    CloseSettings();
    ASSERT_NE(OpenSettings(), 0u);
    ASSERT_TRUE(x.WaitFor([&] { return Find(ItemKind::Tab, "Folder").has_value(); }));
    ToKeyPage();
    // The box shows F5 although no item is selected; this is the state in which Return has to find
    // the key by itself.
    ASSERT_EQ(win::host::QueryList(list)->selection, LIT_NONE);
    ASSERT_TRUE(x.WaitFor([&] { return Find(ItemKind::DropDown)->text == "F5"; }));
    ClickOn(ItemKind::DropDown);
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.driver->XWindowOf(list)); }));
    spy::Start();
    x.Key("Return", true);
    x.Key("Return", false);
    ASSERT_TRUE(x.WaitFor([&] { return !win::host::QueryList(list)->dropped; }))
        << "Enter left the list dropped";
    spy::Stop();
    // The selection does change, from none to F5, so both codes are sent even though the stored
    // key stays the same.
    EXPECT_EQ(ControlCodes(), (std::vector<USHORT>{CBN_SELECTIONCHANGED, CBN_SELECTIONCONFIRMED}));
    auto picked = win::host::QueryList(list);
    // Guards the index on the next line, since a list without a selection reports a negative
    // value.
    ASSERT_GE(picked->selection, 0);
    EXPECT_EQ(picked->items[picked->selection], "F5");
    EXPECT_EQ(StoredKey().first, ULONG(VK_F5));
}

TEST_F(FolderPagesOnScreen, EscapeOrAClickElsewherePutsTheListAwayUnpicked)
{
    ToKeyPage();
    // Read before the first drop and compared after both rounds, so neither way of leaving may
    // move the selection.
    LONG selection = win::host::QueryList(list)->selection;
    for (bool escape : {true, false}) {
        ClickOn(ItemKind::DropDown);
        ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.driver->XWindowOf(list)); }));
        spy::Start();
        if (escape) {
            x.Key("Escape", true);
            x.Key("Escape", false);
        } else {
            ClickOn(ItemKind::Tab, "Folder"); // the click puts the list away and does no more
        }
        EXPECT_TRUE(x.WaitFor([&] { return !win::host::QueryList(list)->dropped; }))
            << (escape ? "Escape" : "a click elsewhere");
        // Putting the list away also takes its X window from it; the next round waits for a new
        // one to show.
        EXPECT_TRUE(x.WaitFor([&] { return x.driver->XWindowOf(list) == 0; }));
        spy::Stop();
        EXPECT_TRUE(ControlCodes().empty()) << wpt::Dump(spy::Calls());
        EXPECT_EQ(win::host::QueryList(list)->selection, selection);
        // Had the click also reached the tab, the notebook would be back on page 1.
        EXPECT_EQ(TopPage(), FolderPage(2));
    }
}

} // namespace
