// The interactive shell driven through a pipe, and the demo: windows and held keys stay between
// the shell's commands; the demo shows every behaviour and leaves no temporary desktop behind.
#include <filesystem>

#include "desktop_fixture.h"

namespace {

using wpt::Contains;
using wpt::Outcome;

using DesktopShell = wpt::DesktopTest;

TEST_F(DesktopShell, WindowsAndHeldKeysStayBetweenCommands)
{
    Create("Clock");
    Outcome session = Run({"shell"}, "open Programs\n"
                                     "press Shift\n"
                                     "open Clock\n"
                                     "release Shift\n"
                                     "windows\n"
                                     "open Programs\n"
                                     "open Clock\n"
                                     "open Nobody\n"
                                     "windows\n"
                                     "close Programs\n"
                                     "quit\n"
                                     "windows\n");
    EXPECT_EQ(session.exitCode, 1) << "a command failed";
    EXPECT_EQ(session.err, "wpdesk: no object or folder \"Nobody\" on this desktop\n");
    std::string out = session.out;
    EXPECT_FALSE(Contains(out, "wpdesk>")) << "no prompt and no echo from a pipe\n" << out;
    auto held = out.find("Shift keys held down\n");
    auto released = out.find("no key held down\n");
    ASSERT_NE(released, std::string::npos) << out;
    EXPECT_TRUE(wpt::ProgramsClosed(out.substr(held, released - held))) << out;
    EXPECT_TRUE(Contains(out, "no key held down\n"
                              "Windows, topmost first:\n"
                              "  1. \"Clock\""))
        << "the running view stays open\n"
        << out;
    auto again = out.find("Opening \"Clock\"", released);
    ASSERT_NE(again, std::string::npos) << out;
    EXPECT_TRUE(Contains(out.substr(again), "Closed: nothing\n")) << out;
    auto last = out.rfind("Windows, topmost first:\n");
    ASSERT_NE(last, std::string::npos) << out;
    EXPECT_TRUE(Contains(out.substr(last),
                         "Windows, topmost first:\n"
                         "  1. \"Clock\"               running program (process "))
        << out;
    EXPECT_TRUE(Contains(out.substr(last), "  2. \"Programs\"")) << out;
    EXPECT_TRUE(Contains(out.substr(last), "  3. \"Clock\"")) << out;
    EXPECT_TRUE(Contains(out.substr(last), "  4. \"Desktop\"")) << out;
    EXPECT_TRUE(out.ends_with("Closed \"Programs\"\n")) << "quit ends it\n" << out;
}

// The shell keeps an object live while its notebook is open; what another process stores
// meanwhile is what the shell acts on next: the object is read again whole before it opens, and an
// object made after one was deleted is never taken for it.
TEST_F(DesktopShell, ActsOnTheObjectAsTheStoreHoldsItNow)
{
    Create("Clock", "EXENAME=true");
    wpt::WpdeskProcess shell({"--desktop", Dir(), "shell"});
    ASSERT_TRUE(shell.Send("open Clock --view settings\nwindows\n"));
    ASSERT_TRUE(shell.ReadOutputUntil("Windows, topmost first:"));

    ASSERT_EQ(Run({"set", "Clock", "--setup", "EXENAME=echo"}).exitCode, 0);
    ASSERT_TRUE(shell.Send("open Clock\nwindows\n"));
    ASSERT_TRUE(shell.ReadOutputUntil("Started echo as process"));

    ASSERT_EQ(Run({"delete", "Clock"}).exitCode, 0);
    Create("Newcomer", "EXENAME=printf");
    ASSERT_TRUE(shell.Send("open Newcomer\nopen Clock\nquit\n"));
    Outcome session = shell.Wait();
    EXPECT_TRUE(Contains(session.out, "Started printf as process")) << session.out;
    EXPECT_TRUE(Contains(session.err, "no object or folder \"Clock\"")) << session.err;
}

TEST(DesktopDemo, ShowsEveryBehaviourAndRemovesItsDesktop)
{
    ScratchDir tmp;
    // Without a display the tour is told, not shown.
    Outcome demo = wpt::RunWpdesk({"demo"}, {}, {"TMPDIR=" + tmp.Path().string(), "DISPLAY="});
    EXPECT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_EQ(demo.err, "");
    const char *shown[] = {
        "$ wpdesk open Clock --hold Shift\n",
        "=> the folder window \"Programs\" closed\n",
        "=> the folder window \"Programs\" stayed open\n",
        "$ wpdesk open Clock --hold F5\n",
        "Closed: nothing\n",
        "[x] opening settings notebook",
        "$ wpdesk open Editor --view settings\n",
        "Notebook tabs: [General] | Program | Folder\n",
        "[x] executing program",
        "The program ended with exit code 0\n=> the folder window \"Programs\" closed\n"
        "=> the program made",
        "Picked \"F12\" in the list\n",
        "open Clock --hold F12   (a new process)\n",
        "open Clock --hold Shift   (a new process)\n",
    };
    for (const char *part : shown)
        EXPECT_TRUE(Contains(demo.out, part)) << part << "\n" << demo.out;
    EXPECT_FALSE(Contains(demo.out, "NOT AS EXPECTED")) << demo.out;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}

TEST(DesktopDemo, RemovesItsDesktopWhenATourStepFails)
{
    ScratchDir tmp;
    // No program of the tour can be found, so the first one started fails.
    Outcome demo = wpt::RunWpdesk(
        {"demo"}, {}, {"TMPDIR=" + tmp.Path().string(), "PATH=/nonexistent", "DISPLAY="});
    EXPECT_EQ(demo.exitCode, 1);
    EXPECT_TRUE(Contains(demo.err, "wpdesk: the tour did not go as it should")) << demo.err;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}

} // namespace
