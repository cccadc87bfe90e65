// The "Folder" tab as a user takes it: in the settings notebook of a stored object the user ticks
// "opening settings notebook", picks F12 and closes the notebook; the desktop saves the object.
// The next desktop process finds both choices: the restored object's flags, and F12 closing the
// folder window the object is opened from.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "pages_fixture.h"
#include "shell/shell_host.h"
#include "wptessik_ids.h"

extern char **environ;

namespace wpt {
namespace {

struct HelperRun {
    int exitCode = -1;
    std::string output;
};

// The next desktop process, started with an argument vector and no shell.
HelperRun RunNextProcess(const std::string &database, shell::ObjectId id)
{
    std::string idText = std::to_string(id);
    std::string program = WPT_USER_PATH_HELPER;
    char *argv[] = {program.data(), const_cast<char *>(database.c_str()), idText.data(), nullptr};

    HelperRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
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

    HelperRun run = RunNextProcess(database, shell::IdOf(obj));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "flags 1; the folder stays open after a plain open, stays open with "
                          "Shift held, closes with F12 held\n");
}

} // namespace
} // namespace wpt
