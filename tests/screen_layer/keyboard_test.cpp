// Virtual keys on the screen: the window system's key state, what a repeat does and does not
// do, and where a click leaves the keyboard.
#include <gtest/gtest.h>

#include "headless_session.h"
#include "modules/resources.h"
#include "win/dialogs.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

bool Down(LONG vkey)
{
    return WinGetKeyState(HWND_DESKTOP, vkey) & KS_DOWN;
}
// The bit flips with each new press and may start either way, so the tests compare it with a
// reading taken earlier instead of expecting a fixed value.
bool Toggled(LONG vkey)
{
    return WinGetKeyState(HWND_DESKTOP, vkey) & KS_TOGGLE;
}

// Each test starts with one active frame titled "Keys" whose container holds six records. The
// session is a member, so it exists before SetUp makes the first window, and it is destroyed only
// after TearDown has run.
class KeysOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        ULONG flags = FCF_TITLEBAR;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Keys", 0, 0, 0,
                                   &container);
        ASSERT_NE(frame, 0u);
        std::vector<win::host::ContainerRecord> records;
        // Six records leave room past index 4, the furthest a test here moves, so a move too many
        // would show instead of stopping at the end.
        for (ULONG id = 1; id <= 6; ++id)
            records.push_back({id, "Object " + std::to_string(id), "object"});
        ASSERT_TRUE(win::host::SetContainerRecords(container, records));
        x.Settle();
    }
    void TearDown() override { WinTerminate(hab); }

    // The selection is an index counted from 0, not a record's id: the record with id 1 is
    // selection 0.
    LONG Selection() { return win::host::QueryContainer(container)->selection; }

    wpt::HeadlessSession x;
    HAB hab = 0;
    HWND frame = 0, container = 0;
};

TEST_F(KeysOnScreen, EitherShiftKeyHoldsShiftUntilBothAreUp)
{
    // The codes only have to differ: they let the screen tell two physical keys of one virtual key
    // apart.
    constexpr unsigned kLeftShift = 50, kRightShift = 62;
    x.Key(VK_SHIFT, true, kLeftShift);
    ASSERT_TRUE(Down(VK_SHIFT));
    // Read after the first press has flipped it, so the second key's press must leave it as it is.
    bool toggle = Toggled(VK_SHIFT);
    x.Key(VK_SHIFT, true, kRightShift);
    x.Key(VK_SHIFT, false, kLeftShift);
    EXPECT_TRUE(Down(VK_SHIFT)) << "the right Shift key is still down";
    EXPECT_EQ(Toggled(VK_SHIFT), toggle) << "one press of Shift, however many keys";
    x.Key(VK_SHIFT, false, kRightShift);
    EXPECT_FALSE(Down(VK_SHIFT));
}

TEST_F(KeysOnScreen, ARepeatFlipsNoToggleBitButMovesOn)
{
    WinSetFocus(HWND_DESKTOP, container);
    bool before = Toggled(VK_RIGHT);
    // The first press only brings the selection to the first record, which gives the count below a
    // known start.
    x.Key(VK_RIGHT, true);
    x.Key(VK_RIGHT, false);
    ASSERT_EQ(Selection(), 0);
    x.Key(VK_RIGHT, true);
    // Sent straight to the screen with the repeat flag set, which x.Key never does. One press and
    // three repeats move the selection from 0 to 4.
    for (int repeat = 0; repeat < 3; ++repeat)
        x.screen->Key({VK_RIGHT, true, true, 0, {}});
    x.Key(VK_RIGHT, false);
    EXPECT_EQ(Selection(), 4) << "a held arrow moves once for the press and once per repeat";
    // The press that selected the first record and the held one flip the bit twice, which brings
    // it back; a flip for a repeat would show here.
    EXPECT_EQ(Toggled(VK_RIGHT), before) << "two presses, two flips";

    // A press of a key already down is a repeat, whatever the backend said.
    bool f12 = Toggled(VK_F12);
    x.Key(VK_F12, true);
    x.Key(VK_F12, true);
    x.Key(VK_F12, true);
    x.Key(VK_F12, false);
    EXPECT_NE(Toggled(VK_F12), f12) << "one press, one flip";
}

TEST_F(KeysOnScreen, AHeldEnterOpensOnce)
{
    int entered = 0;
    // A window procedure is a plain function pointer, so the lambda can capture nothing and
    // reaches the counter and the former procedure through statics. They are set anew on each run,
    // as `entered` is a local of this run.
    static int *s_entered;
    s_entered = &entered;
    static PFNWP s_frameProc;
    s_frameProc = WinSubclassWindow(frame, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == CN_ENTER)
            ++*s_entered;
        // Every message goes on to the former procedure, the counted ones too, so the frame
        // behaves as it did before.
        return s_frameProc(hwnd, msg, mp1, mp2);
    });
    ASSERT_NE(s_frameProc, nullptr);
    WinSetFocus(HWND_DESKTOP, container);
    // Selects the first record, so that Enter has something to open.
    x.Press(VK_RIGHT);
    x.Key(VK_NEWLINE, true);
    // With the press this makes four key-down events, of which only the first may open the record.
    for (int repeat = 0; repeat < 3; ++repeat)
        x.screen->Key({VK_NEWLINE, true, true, 0, {}});
    x.Key(VK_NEWLINE, false);
    EXPECT_EQ(entered, 1);
}

TEST_F(KeysOnScreen, AClickOnADisabledControlLeavesTheFocusWhereItWas)
{
    modules::DialogTemplate dialog;
    // The items share their left edge and size; id, class, style, height above the bottom and text
    // are what differ.
    auto item = [](USHORT id, const char *cls, ULONG style, SHORT y, const char *text) {
        modules::DialogItem i;
        i.id = id;
        i.windowClass = cls;
        i.style = style;
        i.x = 10;
        i.y = y;
        i.cx = 120;
        i.cy = 10;
        i.text = text;
        return i;
    };
    dialog.items = {item(1, WC_FRAME, WS_VISIBLE, 0, "Boxes"),
                    item(2, WC_BUTTON, WS_VISIBLE | BS_AUTOCHECKBOX, 30, "enabled"),
                    item(3, WC_BUTTON, WS_VISIBLE | WS_DISABLED | BS_AUTOCHECKBOX, 10, "disabled")};
    // The first item is the dialog's own frame, made large enough for the boxes: they reach 10 +
    // 120 = 130 across and 30 + 10 = 40 up, inside 140 by 50.
    dialog.items[0].cx = 140;
    dialog.items[0].cy = 50;
    HWND boxes = win::CreateDialog(HWND_DESKTOP, 0, WinDefDlgProc, dialog, nullptr);
    ASSERT_NE(boxes, 0u);
    // Looks the check box up afresh on each call, so the state and place it returns are those
    // shown now.
    auto box = [&](const char *text) {
        return x.FindItem(boxes, [&](const DisplayItem &i) {
            return i.kind == ItemKind::CheckBox && i.text == text;
        });
    };
    ASSERT_TRUE(box("enabled") && box("disabled"));
    ASSERT_TRUE(box("disabled")->state & screen::kDisabled);
    HWND enabled = WinWindowFromID(boxes, 2);
    // Puts the focus on a known control first; without that, the second click would have nothing
    // to leave unchanged.
    x.Click(x.ScreenPoint(boxes, *box("enabled")));
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), enabled);
    x.Click(x.ScreenPoint(boxes, *box("disabled")));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), enabled);
    // The click must not tick the box either, though its style would have it tick itself.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(WinWindowFromID(boxes, 3), BM_QUERYCHECK, 0, 0)), 0);
}

TEST_F(KeysOnScreen, AHeldKeyRepeatsEveryMoveThroughMenusNotebooksAndWindows)
{
    // The key held for a press and two repeats: three moves.
    auto held = [&](LONG vkey) {
        x.Key(vkey, true);
        for (int repeat = 0; repeat < 2; ++repeat)
            x.screen->Key({vkey, true, true, 0, {}});
        x.Key(vkey, false);
    };
    // Returns the frame; the client's handle goes to `made` for callers that need it.
    auto makeFrame = [&](const char *title, const char *client, HWND *made = nullptr) {
        ULONG flags = FCF_TITLEBAR;
        return WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, client, title, 0, 0, 0, made);
    };

    HWND menu = win::host::PopupMenu(
        frame, {{1, "One", {}}, {2, "Two", {}}, {3, "Three", {}}, {4, "Four", {}}, {5, "Five", {}}});
    ASSERT_TRUE(x.Holds([&] { return x.screen->DisplayList(menu).size() > 0; }));
    held(VK_DOWN);
    // Nothing is highlighted at first, so three moves go to 0, 1 and 2. The two entries left over
    // let a move too many show.
    EXPECT_EQ(win::host::QueryMenu(menu)->highlight, 2) << "Down held in a menu";
    // The menu has to be gone before the notebook's part begins, or it would still be there to
    // take the keys.
    x.Press(VK_ESC);
    ASSERT_FALSE(WinIsWindow(hab, menu));

    HWND notebook = 0;
    HWND book = makeFrame("Notebook", WC_NOTEBOOK, &notebook);
    ASSERT_NE(book, 0u);
    std::vector<ULONG> pages;
    for (int i = 0; i < 5; ++i) {
        // Each page is added after the last, so pages[i] is also the i-th tab in order.
        pages.push_back(LONGFROMMR(
            WinSendMsg(notebook, BKM_INSERTPAGE, 0, MPFROM2SHORT(BKA_MAJOR, BKA_LAST))));
        WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(pages.back()),
                   MPFROMP(("Tab " + std::to_string(i)).c_str()));
    }
    // Starts from the first page, so three turns end on pages[3], with a fifth page beyond it to
    // show a turn too many.
    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(pages[0]), 0);
    x.Settle();
    // Ctrl goes down before the held key and comes up after it, so the repeats count as Ctrl+Page
    // Down as well.
    x.Key(VK_CTRL, true);
    held(VK_PAGEDOWN);
    x.Key(VK_CTRL, false);
    EXPECT_EQ(win::host::QueryNotebook(notebook)->topPage, pages[3]) << "Ctrl+Page Down held";

    // Braced initialisers are evaluated from left to right, so "Third" is made last and lies on
    // top.
    HWND others[] = {makeFrame("Second", WC_CONTAINER), makeFrame("Third", WC_CONTAINER)};
    ASSERT_TRUE(others[0] && others[1]);
    x.Settle();
    // Top first: Third, Second, Notebook, Keys.
    x.Key(VK_ALT, true);
    // Three steps down from Third pass Second and Notebook and end on Keys. The active window is
    // read only once Alt is up, when the choice is settled.
    held(VK_TAB);
    x.Key(VK_ALT, false);
    EXPECT_EQ(win::host::QueryActive(), frame) << "Alt held and Tab held";
}

} // namespace
