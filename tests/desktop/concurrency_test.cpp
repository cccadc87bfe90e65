// wpdesk processes on one desktop at once: writers take turns, so all succeed, no write is lost
// and the one that writes last wins; two processes making a new desktop at once make one.
#include <sys/file.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "desktop_fixture.h"
#include "desktop_snapshot.h"

namespace
{

using wpt::Bytes;
using wpt::Contains;
using wpt::Outcome;
using wpt::WpdeskProcess;

using TwoProcesses = wpt::DesktopTest;
using ManyProcesses = wpt::DesktopTest;

// Starts several wpdesk processes on one desktop and judges them by their exit codes, their output
// and the state stored afterwards. Where the result depends on who writes last, WaitUntilItWrites
// polls the lock file, with Running telling it when the process has ended, before the second
// writer is started. The other tests with simultaneous writers leave the order open and expect
// what must hold in either order. RunAtOnce does the starting and waiting for the test with eight
// writers.
bool Running(pid_t pid)
{
    // Zeroed because waitid with WNOHANG also returns 0 when the child has not ended; si_pid still
    // being 0 is what tells the two apart.
    siginfo_t info{};
    // WNOWAIT leaves the ended child to be reaped, so that a later Wait() can still collect its
    // exit code.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

// Returns once `pid` holds the desktop's write lock or has ended: from then on, any other writer
// writes after it.
void WaitUntilItWrites(const std::string &lockFile, pid_t pid)
{
    // Created if need be, as the process being watched may not have got as far as making it.
    int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    bool held = false;
    // Getting the lock means nobody holds it, so it is released at once and tried again;
    // EWOULDBLOCK means another process has it. The check on the process ends the loop for a
    // writer that took and released the lock between two probes.
    while (!held && Running(pid)) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            flock(fd, LOCK_UN);
        else
            held = errno == EWOULDBLOCK;
        usleep(200);
    }
    close(fd);
}

TEST_F(TwoProcesses, ChoosingTheKeyAtOnceBothSucceedAndTheLastWins)
{
    Create("Clock");
    Create("Editor");
    WpdeskProcess first({"--desktop", Dir(), "settings", "Clock", "--key", "F5"});
    // Without this wait either process could write last, and the key expected below would be a
    // matter of luck.
    WaitUntilItWrites(Dir() + "/desktop.lock", first.Pid());
    WpdeskProcess second({"--desktop", Dir(), "settings", "Editor", "--key", "F9"});
    Outcome one = first.Wait(), two = second.Wait();
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(two.exitCode, 0) << two.err;
    EXPECT_TRUE(Contains(one.out, "Picked \"F5\" in the list")) << one.out;
    EXPECT_TRUE(Contains(two.out, "Picked \"F9\" in the list")) << two.out;
    // F9 is stored as 0x1F + 9 = 0x28; had the first writer won, it would be 0x24 for F5.
    EXPECT_EQ(KeyEntry(), Bytes(0x28));
    EXPECT_TRUE(Contains(Run({"list"}).out, "Folder-closing key: F9\n"));
}

TEST_F(TwoProcesses, SettingOptionsOfOneObjectAtOnceLosesNeither)
{
    Create("Clock");
    WpdeskProcess first({"--desktop", Dir(), "settings", "Clock", "--close-on-settings", "on"});
    WpdeskProcess second({"--desktop", Dir(), "settings", "Clock", "--close-on-run", "on"});
    EXPECT_EQ(first.Wait().exitCode, 0);
    EXPECT_EQ(second.Wait().exitCode, 0);
    // Closing on settings is bit 1 and closing on run is bit 2, so both together make 3. A writer
    // that saved over the other's change would leave 1 or 2.
    EXPECT_EQ(StoredFlags("Clock"), Bytes(3)) << "each read the object after the other saved it";
}

TEST_F(TwoProcesses, AShellWithTheNotebookOpenKeepsAChangeMadeMeanwhile)
{
    Create("Clock");
    WpdeskProcess shell({"--desktop", Dir(), "shell"});
    ASSERT_TRUE(shell.Send("open Clock --view settings\n"));
    // The shell must have Clock open before the other process changes it; otherwise it could read
    // the object afterwards and the test would prove nothing.
    ASSERT_TRUE(shell.ReadOutputUntil("Opening \"Clock\"")) << "the shell holds Clock now";
    Outcome meanwhile = Run({"settings", "Clock", "--close-on-run", "on"});
    ASSERT_EQ(meanwhile.exitCode, 0) << meanwhile.err;
    ASSERT_TRUE(shell.Send("settings Clock --close-on-settings on\n"));
    Outcome shellEnd = shell.Wait();
    EXPECT_EQ(shellEnd.exitCode, 0) << shellEnd.err;
    // The shell itself set only bit 1; bit 2 comes from the other process and would be lost if the
    // shell saved its earlier state.
    EXPECT_EQ(StoredFlags("Clock"), Bytes(3)) << shellEnd.out;
    EXPECT_TRUE(Contains(shellEnd.out, "Saved \"Clock\": close folder upon opening settings "
                                       "notebook, executing program\n"))
        << shellEnd.out;
}

TEST_F(TwoProcesses, MakingANewDesktopAtOnceMakesOne)
{
    WpdeskProcess first({"--desktop", Dir(), "folder", "Games"});
    WpdeskProcess second({"--desktop", Dir(), "folder", "Tools"});
    Outcome one = first.Wait(), two = second.Wait();
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(two.exitCode, 0) << two.err;
    std::string listed = Run({"list"}).out;
    // Games and Tools must be in the same desktop, next to the folders neither command named; a
    // second desktop made over the first would lack one of them.
    for (const char *folder : {"Desktop", "Programs", "Games", "Tools"})
        EXPECT_TRUE(Contains(listed, "Folder \"" + std::string(folder) + "\"")) << listed;
    EXPECT_TRUE(Contains(Run({"classes"}).out, "WPTessik"));
}

// Starts one wpdesk per argument list at once and waits for all of them.
std::vector<Outcome> RunAtOnce(const std::vector<std::vector<std::string>> &commands)
{
    // Held by pointer so that the process objects stay where they are while the vector grows.
    std::vector<std::unique_ptr<WpdeskProcess>> running;
    // Every process is started before the first Wait(); one loop doing both would run them one
    // after another.
    for (const auto &args : commands)
        running.push_back(std::make_unique<WpdeskProcess>(args));
    std::vector<Outcome> outcomes;
    // Outcomes follow the order of the commands, not the order in which the processes end.
    for (auto &process : running)
        outcomes.push_back(process->Wait());
    return outcomes;
}

TEST_F(ManyProcesses, EightWritersOfTheirOwnObjectsAtOnceLoseNoWrite)
{
    constexpr unsigned kWriters = 8;
    auto title = [](unsigned i) { return "Writer " + std::to_string(i); };
    // The eight writers cover the four combinations twice: writer 6 gets 6 % 4 = 2, which is off
    // for settings and on for run.
    auto flags = [](unsigned i) { return i % 4; };
    // Eight writers queue for the lock on a busy machine: each may wait for all the others.
    const std::vector<std::string> desktop = {"--desktop", Dir(), "--wait", "120"};
    std::vector<std::vector<std::string>> creates, settings;
    for (unsigned i = 0; i < kWriters; ++i) {
        creates.push_back(desktop);
        creates.back().insert(creates.back().end(), {"create", "WPTessik", title(i), "--in",
                                                     "Programs", "--setup", "EXENAME=true"});
        settings.push_back(desktop);
        settings.back().insert(settings.back().end(),
                               {"settings", title(i), "--close-on-settings",
                                flags(i) & 1 ? "on" : "off", "--close-on-run",
                                flags(i) & 2 ? "on" : "off"});
    }
    // The creates have all ended before the first settings command starts, since that command
    // needs its object to exist.
    for (const auto &wave : {creates, settings})
        for (const Outcome &outcome : RunAtOnce(wave))
            ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    wpt::DesktopSnapshot stored = wpt::ReadSnapshot(Database());
    ASSERT_EQ(stored.error, "");
    EXPECT_EQ(stored.integrity, "ok");
    EXPECT_TRUE(stored.halfMade.empty()) << stored.halfMade.front();
    // Checked before the loop because looking up a missing title with [] would add it.
    ASSERT_EQ(stored.flags.size(), kWriters);
    for (unsigned i = 0; i < kWriters; ++i)
        EXPECT_EQ(stored.flags[title(i)], Bytes(flags(i))) << title(i);
}

} // namespace
