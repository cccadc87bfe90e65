// A record's title edited in place: the container's entry field over it, and what its owner hears.
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "win_test_support.h"

namespace {

using namespace wintest;

// Each test drives the container by messages and then reads heard_, the log kept by a procedure
// put over the folder frame. The frame owns the container, so the edit's begin and end
// notifications arrive there before the frame's own handling sees them.
class RecordEdit : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        folder_ = Frame("Programs", WC_CONTAINER, &container_);
        ASSERT_TRUE(win::host::SetContainerRecords(
            container_, {{11, "Editor", "program"}, {12, "Notes", "object"}}));
        frameProc_ = WinSubclassWindow(folder_, FolderProc);
        // The log and the refusal switch are static and outlive the fixture object, so what an
        // earlier test left in them would show up here.
        heard_.clear();
        refuse_ = false;
    }

    // A window procedure gets no object pointer, which is why it works on static members. It
    // answers the two edit notifications itself and hands the rest to the frame's former
    // procedure, without which the frame would stop working.
    static MRESULT FolderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        USHORT code = SHORT2FROMMP(mp1);
        if (msg == WM_CONTROL && (code == CN_BEGINEDIT || code == CN_ENDEDIT)) {
            const auto *edit = static_cast<const CNREDITDATA *>(mp2);
            // A line reads "begin 12 Notes" or "end 12 Memo"; a null text, which means the typing
            // was thrown away, becomes "(dropped)".
            heard_.push_back(std::string(code == CN_BEGINEDIT ? "begin " : "end ") +
                             std::to_string(edit->ulRecordId) + " " +
                             (edit->pszText ? edit->pszText : "(dropped)"));
            // A nonzero answer refuses the edit. For CN_ENDEDIT the result is 0 whatever refuse_
            // holds.
            return MRFROMLONG(code == CN_BEGINEDIT && refuse_);
        }
        return frameProc_(hwnd, msg, mp1, mp2);
    }

    // Asked anew at each use, because every opening makes another entry field; 0 means that no
    // edit is open.
    HWND Editor() { return win::host::QueryContainer(container_)->editor; }
    void Type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            WinSendMsg(Editor(), WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT(*c, 0));
    }

    HWND folder_ = 0, container_ = 0;
    static inline PFNWP frameProc_ = nullptr;
    static inline std::vector<std::string> heard_;
    static inline bool refuse_ = false;
};

using ::testing::ElementsAre;

TEST_F(RecordEdit, TheTitleOpensAllSelectedWithTheKeyboardAndTheOwnerHearsWhatWasTyped)
{
    ASSERT_TRUE(WinSendMsg(container_, CM_OPENEDIT, MPFROMLONG(12), 0));
    HWND editor = Editor();
    auto info = win::host::QueryContainer(container_);
    // An index into the records, not an identifier: record 12 stands second, at index 1.
    EXPECT_EQ(info->editing, 1);
    EXPECT_EQ(info->selection, 1);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), editor);
    auto field = win::host::QueryEntryField(editor);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text, "Notes");
    // The smaller and larger ends are compared, so the selection may run either way; 0 to 5 covers
    // the five letters of "Notes".
    EXPECT_EQ(std::min(field->anchor, field->cursor), 0u);
    EXPECT_EQ(std::max(field->anchor, field->cursor), 5u);

    Type("Memo");
    EXPECT_TRUE(WinSendMsg(container_, CM_CLOSEEDIT, MPFROMLONG(TRUE), 0));
    EXPECT_FALSE(WinIsWindow(hab_, editor));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), container_) << "the keyboard is back on the records";
    EXPECT_EQ(win::host::QueryContainer(container_)->records[1].title, "Notes")
        << "the owner decides";
    EXPECT_FALSE(WinSendMsg(container_, CM_CLOSEEDIT, MPFROMLONG(TRUE), 0)) << "none is open";
    EXPECT_THAT(heard_, ElementsAre("begin 12 Notes", "end 12 Memo"));
}

TEST_F(RecordEdit, EscapeDropsWhatWasTypedAndLosingTheKeyboardKeepsIt)
{
    WinSendMsg(container_, CM_OPENEDIT, MPFROMLONG(11), 0);
    Type("Writer");
    WinSendMsg(container_, CM_CLOSEEDIT, MPFROMLONG(FALSE), 0);
    WinSendMsg(container_, CM_OPENEDIT, MPFROMLONG(11), 0);
    Type("Pad");
    // No CM_CLOSEEDIT is sent here: the loss of focus alone closes the field and reports "Pad".
    WinSetFocus(HWND_DESKTOP, container_); // a click elsewhere
    EXPECT_EQ(Editor(), 0u);
    EXPECT_THAT(heard_, ElementsAre("begin 11 Editor", "end 11 (dropped)", "begin 11 Editor",
                                    "end 11 Pad"));
}

TEST_F(RecordEdit, TheOwnerMayRefuseAndRecordsSetAnewKeepTheEditWhileTheRecordIsThere)
{
    refuse_ = true;
    EXPECT_FALSE(WinSendMsg(container_, CM_OPENEDIT, MPFROMLONG(11), 0));
    EXPECT_EQ(Editor(), 0u);
    EXPECT_FALSE(WinSendMsg(container_, CM_OPENEDIT, MPFROMLONG(99), 0)) << "no such record";
    refuse_ = false;

    ASSERT_TRUE(WinSendMsg(container_, CM_OPENEDIT, MPFROMLONG(12), 0));
    Type("Me");
    // Another process changed the folder: the record moved, the typing goes on.
    ASSERT_TRUE(win::host::SetContainerRecords(
        container_, {{10, "Atlas", "object"}, {11, "Editor", "program"}, {12, "Notes", "object"}}));
    // The edit follows the identifier: record 12 moved from index 1 to index 2.
    EXPECT_EQ(win::host::QueryContainer(container_)->editing, 2);
    Type("mo");
    EXPECT_EQ(win::host::QueryWindowInfo(Editor())->text, "Memo");
    // Its object deleted: the edit is dropped.
    HWND editor = Editor();
    ASSERT_TRUE(win::host::SetContainerRecords(container_, {{10, "Atlas", "object"}}));
    EXPECT_FALSE(WinIsWindow(hab_, editor));
    EXPECT_EQ(win::host::QueryContainer(container_)->editing, -1);
    // Only the last entry is compared, since the refused opening also left a "begin 11 Editor" in
    // the log.
    EXPECT_EQ(heard_.back(), "end 12 (dropped)");
}

} // namespace
