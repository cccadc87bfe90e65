// The running view of a program object: its program runs as a real process, started without a
// shell, in its working directory, and is reaped when it ends; a frame stands for it. Views the
// classes do not have open nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>

#include "shell/program_process.h"
#include "shell_fixture.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "win/win_host.h"

namespace {

using namespace std::chrono_literals;

// Adds a count of the desktop's direct children, by which the tests see whether an open left a
// frame behind or a release took one away.
class RunningView : public wpt::ShellTest
{
  protected:
    std::size_t TopLevelWindows() { return win::host::QueryChildren(HWND_DESKTOP).size(); }
};

TEST_F(RunningView, OpeningStartsTheProgramWithoutAShellInItsWorkingDirectory)
{
    // Through a shell, the blank would split the first name, '|' would start a pipe and $HOME
    // would be replaced.
    std::string setup = "EXENAME=touch;PARAMETERS=\"a b|c\" $HOME;STARTUPDIR=" + dir_.string();
    // The parameters make two arguments, "a b|c" and "$HOME". touch creates a file for each by its
    // relative name, so finding both in dir_ proves the splitting and the working directory at
    // once.
    WPObject *obj = Create("Toucher", setup.c_str());
    ASSERT_NE(obj, nullptr);

    spy::Start();
    HWND frame = WPObject_wpOpen(obj, 0, OPEN_RUNNING, 0);
    spy::Stop();
    ASSERT_NE(frame, 0u);
    wpt::ExpectSequence(spy::Calls(), {{"wpOpen", {obj, 0, OPEN_RUNNING, 0}, frame}},
                        "one open, answered with the frame");

    pid_t pid = shell::ProcessOfView(frame);
    ASSERT_GT(pid, 0);
    // The program runs on its own after the open returns, so its files may be looked for only once
    // it has ended.
    std::optional<int> status = shell::WaitForProgram(pid, 20s);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "a b|c"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "$HOME"));
    // A child still waiting to be collected would give its pid here. -1 with ECHILD means that
    // WaitForProgram has already collected it. errno is read by the next check, so no other call
    // belongs in between.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "the ended process is reaped, not left as a zombie";

    auto frameInfo = win::host::QueryWindowInfo(frame);
    ASSERT_TRUE(frameInfo);
    EXPECT_EQ(frameInfo->className, WC_FRAME);
    EXPECT_EQ(frameInfo->text, "Toucher");
    auto client = win::host::QueryWindowInfo(WinWindowFromID(frame, FID_CLIENT));
    ASSERT_TRUE(client);
    EXPECT_EQ(client->className, "WPRunningProgram");

    // The program ended long before, yet the frame stayed until this message. Once it is closed,
    // the handle no longer leads to a process and the lookup gives 0.
    EXPECT_EQ(WinSendMsg(frame, WM_CLOSE, 0, 0), nullptr);
    EXPECT_FALSE(WinIsWindow(0, frame));
    EXPECT_EQ(shell::ProcessOfView(frame), 0);
}

TEST_F(RunningView, OnlyTheRunningAndDefaultViewsStartTheProgram)
{
    // Each case names a class, a view and whether opening it must start the program. The same
    // setup string goes to the plain object too, so the class alone makes the difference there.
    const struct {
        const char *name;
        SOMClass *cls;
        ULONG view;
        bool starts;
    } cases[] = {
        {"program, default view", wpt::TestProgramClass(), OPEN_DEFAULT, true},
        {"program, running view", wpt::TestProgramClass(), OPEN_RUNNING, true},
        {"program, contents view", wpt::TestProgramClass(), OPEN_CONTENTS, false},
        {"program, help view", wpt::TestProgramClass(), OPEN_HELP, false},
        {"program, unknown view", wpt::TestProgramClass(), 77, false},
        {"plain object, default view", WPObjectClassData.classObject, OPEN_DEFAULT, false},
        {"plain object, running view", WPObjectClassData.classObject, OPEN_RUNNING, false},
    };
    for (const auto &c : cases) {
        std::filesystem::path marker = dir_ / ("view" + std::to_string(c.view));
        // The marker path is quoted so that a blank in the directory's name would not split it
        // into two arguments.
        std::string setup = "EXENAME=/usr/bin/touch;PARAMETERS=\"" + marker.string() + "\"";
        WPObject *obj = Create("Toucher", setup.c_str(), c.cls);
        ASSERT_NE(obj, nullptr) << c.name;
        // Counted after Create and before the open, so the difference is the frame alone.
        std::size_t windows = TopLevelWindows();

        HWND frame = WPObject_wpOpen(obj, 0, c.view, 0);
        EXPECT_EQ(frame != 0, c.starts) << c.name;
        EXPECT_EQ(TopLevelWindows(), windows + (c.starts ? 1 : 0)) << c.name;
        if (frame) {
            std::optional<int> status = shell::WaitForProgram(shell::ProcessOfView(frame), 20s);
            EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.name;
        }
        EXPECT_EQ(std::filesystem::exists(marker), c.starts) << c.name;
        // Markers are named by view number, and several cases share one. A marker left by the
        // program's running view would make the plain object's case look as if it had started
        // something.
        std::filesystem::remove(marker);
        Release(obj);
        // Nothing closed the frame by hand: releasing the object must do it, or the count would
        // stay one higher.
        EXPECT_EQ(TopLevelWindows(), windows) << c.name << ": released with its views";
    }
}

TEST_F(RunningView, AProgramThatCannotBeStartedOpensNothing)
{
    std::string notExecutable = (dir_ / "notes.txt").string();
    // A file made this way has no execute permission, so it exists but cannot be run.
    std::ofstream(notExecutable) << "not a program\n";
    const struct {
        const char *name;
        std::string setup;
    } cases[] = {
        {"no program", ""},
        {"no such program file", "EXENAME=/nonexistent/program"},
        {"no such program on the search path", "EXENAME=wpt-no-such-program"},
        {"a file that is no program", "EXENAME=" + notExecutable},
        {"no such working directory", "EXENAME=/usr/bin/true;STARTUPDIR=/nonexistent/dir"},
    };
    for (const auto &c : cases) {
        WPObject *obj = Create("Broken", c.setup.c_str());
        // Create succeeds even with a setup that cannot work; the program and its directory matter
        // only when the view is opened.
        ASSERT_NE(obj, nullptr) << c.name;
        std::size_t windows = TopLevelWindows();
        EXPECT_EQ(WPObject_wpOpen(obj, 0, OPEN_RUNNING, 0), 0u) << c.name;
        // The null handle is not enough: a frame made before the start failed would still be
        // counted here.
        EXPECT_EQ(TopLevelWindows(), windows) << c.name;
        Release(obj);
    }
}

TEST(ProgramParameters, SplitOnBlanksWithDoubleQuotesGrouping)
{
    using Args = std::vector<std::string>;
    // Quotes group and then disappear, even inside a word: a"b c"d is the one argument "ab cd". An
    // empty pair gives one empty argument, where blanks alone give none. A quote left open runs to
    // the end of the text, and shell characters pass through as they are.
    const struct {
        const char *parameters;
        Args arguments;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"one", {"one"}},
        {"  one   two ", {"one", "two"}},
        {"tab\tseparated", {"tab", "separated"}},
        {"\"two words\" three", {"two words", "three"}},
        {"\"\"", {""}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"not closed yet", {"not closed yet"}},
        {"; | $HOME *", {";", "|", "$HOME", "*"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shell::SplitParameters(c.parameters), c.arguments) << "[" << c.parameters << "]";
}

} // namespace
