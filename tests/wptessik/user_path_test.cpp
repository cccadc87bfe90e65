// The "Folder" tab as a user takes it: in the settings notebook of a stored object the user ticks
// "opening settings notebook", picks F12 and closes the notebook; the desktop saves the object.
// The next desktop process finds both choices: the restored object's flags, and F12 closing the
// folder window the object is opened from.
#include <algorithm>

#include <gtest/gtest.h>

#include "child_process.h"
#include "pages_fixture.h"
#include "shell/shell_host.h"
#include "wptessik_ids.h"

namespace wpt {
namespace {

// The next desktop process, started with an argument vector and no shell.
ProcessResult RunNextProcess(const std::string &database, shell::ObjectId id)
{
    return RunProcess({WPT_USER_PATH_HELPER, database, std::to_string(id)});
}

using UserPath = PagesTest;

TEST_F(UserPath, ChoicesMadeInTheNotebookCloseTheFolderInTheNextProcess)
{
    ASSERT_NE(OpenSettings(), 0u);
    HWND optionPage = TurnToFolderPage(1);
    ASSERT_NE(optionPage, 0u);
    HWND onSettings = ChildWithText(optionPage, "opening settings notebook");
    ASSERT_TRUE(win::host::Click(onSettings));
    EXPECT_EQ(win::host::QueryCheckState(onSettings), 1);

    HWND keyPage = TurnToFolderPage(2);
    ASSERT_NE(keyPage, 0u);
    HWND list = WinWindowFromID(keyPage, IDC_KEYLIST);
    auto items = win::host::QueryList(list)->items;
    auto f12 = std::find(items.begin(), items.end(), "F12");
    ASSERT_NE(f12, items.end());
    ASSERT_TRUE(win::host::PickListItem(list, static_cast<LONG>(f12 - items.begin())));

    HWND settings = frame;
    CloseSettings();
    EXPECT_FALSE(WinIsWindow(0, settings));
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 0u) << "no memory of the object left allocated";
    std::string error;
    ASSERT_TRUE(shell::SaveObject(obj, &error)) << error;

    ProcessResult run = RunNextProcess(database, shell::IdOf(obj));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "flags 1; the folder stays open after a plain open, stays open with "
                          "Shift held, closes with F12 held\n");
}

} // namespace
} // namespace wpt
