// The check box and the drop-down list as the user and the dialog procedure see them.
#include <string>
#include <vector>

#include "win/dialogs.h"
#include "win_test_support.h"

namespace {

using namespace wintest;
using wpt::kAny;

constexpr USHORT kAutoBox = 202, kPlainBox = 203, kPushButton = 204, kDisabledBox = 205,
                 kList = 306, kLabel = 305;

// A dialog with check boxes, a push button, a label and a drop-down list, built anew for each
// test. The first template item is the dialog itself and the others are its controls.
class Controls : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        dialog_ = win::CreateDialog(
            HWND_DESKTOP, 0, TestDialogProc,
            Template({
                Item(200, WC_FRAME, WS_VISIBLE, 72, -6, 202, 149, "Page"),
                Item(kAutoBox, WC_BUTTON, WS_VISIBLE | BS_AUTOCHECKBOX, 30, 56, 148, 10, "auto"),
                Item(kPlainBox, WC_BUTTON, WS_VISIBLE | BS_CHECKBOX, 30, 38, 91, 10, "plain"),
                Item(kPushButton, WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON, 30, 20, 40, 10, "push"),
                Item(kDisabledBox, WC_BUTTON, WS_DISABLED | BS_AUTOCHECKBOX, 30, 5, 40, 10, "off"),
                Item(kLabel, WC_STATIC, WS_VISIBLE | SS_TEXT, 42, 57, 56, 8, "Key selection"),
                Item(kList, WC_COMBOBOX, WS_VISIBLE | CBS_DROPDOWNLIST, 48, 0, 108, 53, ""),
            }),
            nullptr);
        ASSERT_NE(dialog_, 0u);
    }

    HWND Control(USHORT id) { return WinWindowFromID(dialog_, id); }
    USHORT Check(USHORT id) { return SHORT1FROMMR(WinSendMsg(Control(id), BM_QUERYCHECK, 0, 0)); }
    // LIT_END appends, so the items keep the order of the vector and items[i] gets index i in an
    // empty list.
    void Insert(const std::vector<const char *> &items)
    {
        for (const char *item : items)
            WinSendMsg(Control(kList), LM_INSERTITEM, MPFROM2SHORT(LIT_END, 0), MPFROMP(item));
    }
    // Reads the list back through its messages, as a program would. The high half of mp1 tells the
    // list how large the buffer is.
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        HWND list = Control(kList);
        SHORT count = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
        for (SHORT i = 0; i < count; ++i) {
            char text[260];
            WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), text);
            items.push_back(text);
        }
        return items;
    }

    HWND dialog_ = 0;
};

TEST_F(Controls, ClickingACheckBoxTogglesAsItsStyleSaysThenNotifiesTheOwner)
{
    // "before" is the state set ahead of the click and "after" the one expected from it: 0
    // unchecked, 1 checked, 2 indeterminate. An automatic box goes from 2 to 0, not on to 1.
    struct Case {
        const char *name;
        USHORT id;
        USHORT before;
        bool clicked;
        USHORT after;
        bool command; // the owner hears WM_COMMAND, not WM_CONTROL
    } cases[] = {
        {"automatic, unchecked", kAutoBox, 0, true, 1, false},
        {"automatic, checked", kAutoBox, 1, true, 0, false},
        {"automatic, indeterminate", kAutoBox, 2, true, 0, false},
        {"plain check box only notifies", kPlainBox, 0, true, 0, false},
        {"push button: a command, no check state", kPushButton, 0, true, 0, true},
        {"disabled check box", kDisabledBox, 0, false, 0, false},
    };
    for (const Case &row : cases) {
        HWND button = Control(row.id);
        // Sent before spy::Start so that the recording holds the click and what follows from it.
        WinSendMsg(button, BM_SETCHECK, MPFROMSHORT(row.before), 0);
        // 0xFFFF is no check state, so it stays visible if the owner is never notified, and the
        // comparison with row.after then fails.
        USHORT checkSeenByOwner = 0xFFFF;
        // Queries the button from inside the notification, which shows whether the state had
        // changed before the owner heard of it.
        g_script = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
            if (msg == WM_CONTROL || msg == WM_COMMAND)
                checkSeenByOwner = Check(row.id);
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        };
        spy::Start();
        EXPECT_EQ(win::host::Click(button), row.clicked) << row.name;
        EXPECT_EQ(Check(row.id), row.after) << row.name;
        if (row.command) {
            // The row names "Message", so exactly one may have been recorded. The BM_QUERYCHECK
            // that Check sends is recorded as WinSendMsg and does not enter the comparison.
            wpt::ExpectSequence(spy::Calls(),
                                {{"Message",
                                  {dialog_, WM_COMMAND, MPFROMSHORT(row.id),
                                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)}}},
                                row.name);
        } else if (row.clicked) {
            // A notification carries the id and BN_CLICKED in mp1 and the button's handle in mp2;
            // the command above has its source in mp2 instead.
            wpt::ExpectSequence(
                spy::Calls(),
                {{"Message", {dialog_, WM_CONTROL, MPFROM2SHORT(row.id, BN_CLICKED), button}}},
                row.name);
            EXPECT_EQ(checkSeenByOwner, row.after) << row.name << ": toggled before notifying";
        } else {
            EXPECT_TRUE(wpt::CallsNamed(spy::Calls(), "Message").empty()) << row.name;
        }
    }
}

TEST_F(Controls, SetCheckAnswersThePreviousState)
{
    HWND box = Control(kAutoBox);
    // Each answer is the state before the call: the box starts at 0, so setting 1 answers 0 and
    // setting 0 answers 1.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), 0)), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(0), 0)), 1);
    EXPECT_EQ(Check(kAutoBox), 0);
}

TEST_F(Controls, ListItemsGoWhereTheirIndexSays)
{
    HWND list = Control(kList);
    // The answer is the index the item received. F1 at 1 pushes F2 to 2, "first" at 0 moves the
    // three others down, and F3 is appended at 4. With five items, index 9 is refused, and so is a
    // negative one that is not LIT_END.
    struct Step {
        const char *text;
        SHORT index;
        SHORT answer;
    } steps[] = {
        {"Shift keys", LIT_END, 0}, {"F2", LIT_END, 1}, {"F1", 1, 1},
        {"first", 0, 0},            {"F3", LIT_END, 4}, {"beyond", 9, LIT_ERROR},
        {"negative", -7, LIT_ERROR},
    };
    // SHORT1FROMMR yields an unsigned value; the cast to SHORT restores the sign, without which
    // the negative LIT_ERROR would not compare equal.
    for (const Step &step : steps)
        EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(step.index),
                                                MPFROMP(step.text)))),
                  step.answer)
            << step.text;
    EXPECT_EQ(Items(), (std::vector<std::string>{"first", "Shift keys", "F1", "F2", "F3"}));
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(list, LM_INSERTITEM, MP(LIT_END), nullptr))),
              LIT_ERROR);
    // Item 1 is "Shift keys", 10 characters without the terminator. Index 5 is one past the last
    // of the five items.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1), 0)), 10);
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(5), 0))),
              LIT_ERROR);

    char shortBuffer[4] = "xxx";
    // A buffer of 4 takes three characters and the terminator; the answer, 3, leaves the
    // terminator out.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(1, 4), shortBuffer)),
              3);
    EXPECT_STREQ(shortBuffer, "Shi");
}

TEST_F(Controls, InsertingIsRecordedWithTheItemText)
{
    spy::Start();
    Insert({"Shift keys", "F1"});
    HWND list = Control(kList);
    // LIT_END shows up as 0xFFFF because Insert packs it into the low half of mp1 with zero above.
    // The text literal matches by its characters, not by address, and the last value of each row
    // is the index answered.
    wpt::ExpectSequence(spy::Calls(),
                        {{"WinSendMsg", {list, LM_INSERTITEM, MP(0xFFFF), "Shift keys"}, 0},
                         {"WinSendMsg", {list, LM_INSERTITEM, MP(0xFFFF), "F1"}, 1}},
                        "list filled");
}

TEST_F(Controls, PickingSetsTheTextThenReportsTheChangeAndTheConfirmation)
{
    // Six items, so index 5 is "F5" and index 6 the first that does not exist.
    Insert({"Shift keys", "F1", "F2", "F3", "F4", "F5"});
    HWND list = Control(kList);
    struct Case {
        const char *name;
        bool confirm;
        std::vector<USHORT> codes;
    } cases[] = {
        {"pick", true, {CBN_SELECTIONCHANGED, CBN_SELECTIONCONFIRMED}},
        {"moving through the open list", false, {CBN_SELECTIONCHANGED}},
    };
    for (const Case &row : cases) {
        // Clears the text so that the second case cannot pass on the "F5" left by the first.
        WinSetWindowText(list, "");
        std::vector<USHORT> codes;
        std::vector<std::string> textsSeen;
        g_script = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
            if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == kList && HWNDFROMMP(mp2) == list) {
                codes.push_back(SHORT2FROMMP(mp1));
                // The text is read during the notification, so a list that notified first and set
                // its text later would be caught.
                textsSeen.push_back(TextOf(list));
            }
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        };
        ASSERT_TRUE(row.confirm ? win::host::PickListItem(list, 5)
                                : win::host::MoveToListItem(list, 5))
            << row.name;
        EXPECT_EQ(codes, row.codes) << row.name;
        // Expects one "F5" for each notification: two for a pick, one for a move.
        EXPECT_EQ(textsSeen, std::vector<std::string>(row.codes.size(), "F5")) << row.name;
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MP(LIT_FIRST), 0)), 5);
    }
    EXPECT_FALSE(win::host::PickListItem(list, 6)) << "no such item";
    EXPECT_FALSE(win::host::PickListItem(Control(kLabel), 0)) << "no list";
}

TEST_F(Controls, AListIsDroppedAndPutAwayWithoutNotifying)
{
    HWND list = Control(kList);
    spy::Start();
    ASSERT_TRUE(win::host::DropList(list, true));
    EXPECT_TRUE(win::host::QueryList(list)->dropped);
    ASSERT_TRUE(win::host::DropList(list, false));
    EXPECT_FALSE(win::host::QueryList(list)->dropped);
    // "Message" is the name under which the notifications of the other tests are recorded, so an
    // empty list means that the dialog heard nothing.
    EXPECT_TRUE(wpt::CallsNamed(spy::Calls(), "Message").empty());
    EXPECT_FALSE(win::host::DropList(Control(kLabel), true)) << "no list";
    // The style combines WS_VISIBLE with WS_DISABLED, so being disabled is what makes the list
    // refuse to drop.
    HWND disabled = Child(dialog_, WC_COMBOBOX, 999, WS_VISIBLE | WS_DISABLED | CBS_DROPDOWNLIST);
    EXPECT_FALSE(win::host::DropList(disabled, true));
}

TEST_F(Controls, SelectingByMessageSetsTheTextWithoutNotifying)
{
    Insert({"F1", "F2", "F3"});
    HWND list = Control(kList);
    spy::Start();
    // The flag in mp2 selects with TRUE and deselects with FALSE; index 1 is "F2".
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE))));
    EXPECT_EQ(TextOf(list), "F2");
    EXPECT_TRUE(wpt::CallsNamed(spy::Calls(), "Message").empty());

    // An item inserted ahead of the selection moves it along.
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP("Shift keys"));
    // The insertion at 0 moves "F2" from 1 to 2, and the selection stays with the item, not with
    // the number. A search that starts from item 2 finds no further selection.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MP(LIT_FIRST), 0)), 2);
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(2), 0))),
              LIT_NONE);

    // Four items are in the list by now, so 4 is one past the end.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(4), MPFROMLONG(TRUE))));
    // LIT_NONE with FALSE clears the selection without naming an item.
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(list, LM_SELECTITEM, MP(LIT_NONE), MPFROMLONG(FALSE))));
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MP(LIT_FIRST), 0))),
              LIT_NONE);
    EXPECT_EQ(TextOf(list), "F2") << "deselecting leaves the text";

    // The program may set any text, an item or not.
    ASSERT_TRUE(WinSetWindowText(list, "F12"));
    EXPECT_EQ(TextOf(list), "F12");
}

} // namespace
