// The container's records and the pop-up menu as the user works with them, and a subclassed
// frame that hears what its container tells it.
#include <string>
#include <vector>

#include "win_test_support.h"

namespace {

using namespace wintest;

// A frame that owns a container with two records. The host calls address a record by its position,
// 0 or 1, while the notifications name it by its record id, 11 or 12.
class ContainerAndMenu : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        folder_ = Frame("Programs", WC_CONTAINER, &container_);
        ASSERT_TRUE(win::host::SetContainerRecords(
            container_, {{11, "Editor", "program"}, {12, "Notes", "object"}}));
        // The folder frame hears its container's notifications and the menu's pick.
        frameProc_ = WinSubclassWindow(folder_, FolderProc);
        // Null means that the subclassing failed. FolderProc forwards to this pointer, so it has
        // to be set before a test sends the frame anything.
        ASSERT_NE(frameProc_, nullptr);
        // heard_ is static, because a window procedure has no object to reach it through, and so
        // it would otherwise keep what an earlier test heard.
        heard_.clear();
    }

    // Logs notifications and commands as text and hands the rest to the frame's previous
    // procedure, without which the frame would lose its own behaviour.
    static MRESULT FolderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg == WM_CONTROL) {
            // The low half of mp1 is the control's id and the high half the notification code. mp2
            // is read as NOTIFYRECORDENTER whatever the code, so a notification that carries other
            // data needs a branch of its own.
            const auto *notify = static_cast<const NOTIFYRECORDENTER *>(mp2);
            heard_.push_back("control " + std::to_string(SHORT2FROMMP(mp1)) + " record " +
                             std::to_string(notify->ulRecordId) +
                             (notify->fKey ? " by key" : " by mouse"));
            return 0;
        }
        if (msg == WM_COMMAND) {
            // The active window is queried while the command is being handled, so "active 1" shows
            // that the frame was active by then, not merely afterwards.
            heard_.push_back("command " + std::to_string(SHORT1FROMMP(mp1)) + " active " +
                             std::to_string(WinQueryActiveWindow(HWND_DESKTOP) == hwnd));
            return 0;
        }
        return frameProc_(hwnd, msg, mp1, mp2);
    }

    // Answers the position of the selected record, or -1 when none is selected.
    LONG Selection() { return win::host::QueryContainer(container_)->selection; }

    HWND folder_ = 0, container_ = 0;
    static inline PFNWP frameProc_ = nullptr;
    static inline std::vector<std::string> heard_;
};

using ::testing::ElementsAre;

TEST_F(ContainerAndMenu, OpeningOrAskingForARecordsMenuSelectsItAndTellsTheOwnerWhichRecord)
{
    EXPECT_EQ(Selection(), -1);
    EXPECT_TRUE(win::host::SelectRecord(container_, 1));
    EXPECT_EQ(Selection(), 1);
    EXPECT_TRUE(heard_.empty()) << "a click that selects tells nobody";

    // Record 1 is selected at this point, so entering record 0 shows that opening moves the
    // selection. The last argument says whether the keyboard was used. In the log, code 7 comes
    // from EnterRecord and 21 from RecordMenu.
    EXPECT_TRUE(win::host::EnterRecord(container_, 0, false));
    EXPECT_EQ(Selection(), 0);
    EXPECT_TRUE(win::host::EnterRecord(container_, 0, true));
    EXPECT_TRUE(win::host::RecordMenu(container_, 1, false));
    EXPECT_THAT(heard_, ElementsAre("control 7 record 11 by mouse", "control 7 record 11 by key",
                                    "control 21 record 12 by mouse"));

    // Positions 0 and 1 exist; these two lie just outside on either side. SelectRecord, unlike
    // EnterRecord, accepts -1 and clears the selection.
    for (LONG bad : {-1, 2})
        EXPECT_FALSE(win::host::EnterRecord(container_, bad, false)) << bad;
    EXPECT_FALSE(win::host::SelectRecord(container_, 2));
    EXPECT_TRUE(win::host::SelectRecord(container_, -1)) << "a click beside every record";
    EXPECT_EQ(Selection(), -1);
    EXPECT_FALSE(win::host::EnterRecord(folder_, 0, false)) << "the frame is no container";

    // New records replace the old ones, and the selection with them.
    win::host::SelectRecord(container_, 1);
    // Position 1 was selected and the new list ends at 0, so a selection that was kept would point
    // past the records.
    win::host::SetContainerRecords(container_, {{13, "Games", "folder"}});
    auto info = win::host::QueryContainer(container_);
    ASSERT_EQ(info->records.size(), 1u);
    EXPECT_EQ(info->records[0].title, "Games");
    EXPECT_EQ(info->selection, -1);
}

TEST_F(ContainerAndMenu, AContainerScrollsToARecordItHoldsAndToTheTopWithNewRecords)
{
    EXPECT_EQ(win::host::QueryContainer(container_)->top, 0);
    EXPECT_TRUE(win::host::ScrollToRecord(container_, 1));
    EXPECT_EQ(win::host::QueryContainer(container_)->top, 1);
    for (LONG bad : {-1, 2})
        EXPECT_FALSE(win::host::ScrollToRecord(container_, bad)) << bad;
    EXPECT_FALSE(win::host::ScrollToRecord(folder_, 0)) << "the frame is no container";
    // The refused calls left the position where it was.
    EXPECT_EQ(win::host::QueryContainer(container_)->top, 1);

    win::host::SetContainerRecords(container_, {});
    EXPECT_EQ(win::host::QueryContainer(container_)->top, 0);
    EXPECT_TRUE(win::host::ScrollToRecord(container_, 0)) << "the top of an empty container";
}

TEST_F(ContainerAndMenu, APickPutsTheMenuAwayThenTellsItsOwnerWhoseWindowIsActiveAgain)
{
    // The first number is the item's id, which differs from its position: Refresh has id 3 and
    // position 1. OpenSubmenu takes a path of positions and HighlightMenuItem a position in the
    // column opened last, while PickMenuItem takes an id.
    std::vector<win::host::MenuItem> items = {
        {0, "Open", {{1, "Settings", {}}, {2, "Program", {}}}},
        {3, "Refresh", {}},
    };
    HWND menu = win::host::PopupMenu(folder_, items);
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(ClassOf(menu), WC_MENU);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), menu);

    EXPECT_FALSE(win::host::OpenSubmenu(menu, {1})) << "Refresh has no submenu";
    EXPECT_FALSE(win::host::OpenSubmenu(menu, {0, 0})) << "Settings has no submenu";
    EXPECT_TRUE(win::host::HighlightMenuItem(menu, 1));
    EXPECT_FALSE(win::host::HighlightMenuItem(menu, 2)) << "two items in the first column";
    EXPECT_TRUE(win::host::OpenSubmenu(menu, {0}));
    EXPECT_EQ(win::host::QueryMenu(menu)->openPath, std::vector<LONG>{0});
    EXPECT_EQ(win::host::QueryMenu(menu)->highlight, -1) << "a new column, nothing reached yet";
    EXPECT_TRUE(win::host::HighlightMenuItem(menu, 1)) << "Program, in the submenu";

    EXPECT_FALSE(win::host::PickMenuItem(menu, 0)) << "Open only opens its submenu";
    EXPECT_FALSE(win::host::PickMenuItem(menu, 9));
    EXPECT_TRUE(heard_.empty());
    // Id 1 is Settings, though the highlight stands on position 1, Program with id 2. The logged
    // "command 1" shows that the id decides.
    EXPECT_TRUE(win::host::PickMenuItem(menu, 1));
    EXPECT_FALSE(WinIsWindow(hab_, menu));
    EXPECT_THAT(heard_, ElementsAre("command 1 active 1"));

    EXPECT_EQ(win::host::PopupMenu(folder_, {}), 0u);
    EXPECT_EQ(win::host::PopupMenu(0xDEAD, items), 0u);

    // A menu window made by any caller, with any creation data, is an empty menu.
    int notItems = 42;
    HWND made = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, folder_, HWND_TOP, 0,
                                &notItems, nullptr);
    ASSERT_NE(made, 0u);
    EXPECT_TRUE(win::host::QueryMenu(made)->items.empty());
}

TEST_F(ContainerAndMenu, SubclassingHandsBackThePreviousProcedureOnlyForAWindowAndAProcedure)
{
    EXPECT_EQ(WinSubclassWindow(folder_, nullptr), nullptr);
    EXPECT_EQ(WinSubclassWindow(0xDEAD, FolderProc), nullptr);
    EXPECT_EQ(WinSubclassWindow(HWND_DESKTOP, FolderProc), nullptr);
    // SetUp has already installed FolderProc, so that is the previous procedure now. The result
    // must not be stored in frameProc_, or FolderProc would forward to itself without end.
    EXPECT_EQ(WinSubclassWindow(folder_, FolderProc), FolderProc) << "the procedure it has now";
    // What the subclass leaves reaches the frame's own procedure: WM_CLOSE still closes it.
    WinSendMsg(folder_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(WinIsWindow(hab_, folder_));
}

} // namespace
