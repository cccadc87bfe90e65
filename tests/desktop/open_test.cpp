// Opening an object as a user does, each step a process of its own: when the folder window it is
// opened from closes, what the settings pages show and keep, the key chosen in one process used
// by the next, and the program of the running view really run.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop_fixture.h"
#include "terminal_process.h"

namespace
{

using wpt::Bytes;
using wpt::Contains;
using wpt::Outcome;
using wpt::ProgramsClosed;

// One row of the table below. The row's text reaches wpdesk as arguments, so each is written as a
// user would type it, and nullptr means that the option is left off the command line.
struct OpenCase {
    const char *name;
    std::vector<std::string> settings; // options of `wpdesk settings` before the open
    const char *hold;                  // nullptr: no key held
    const char *view;                  // nullptr: no --view, as a double-click opens it
    // Whether the open closes the folder window "Programs", which holds the object.
    bool closes;
    // No row gives a value, so each of these opens is expected to exit with 0, whether or not the
    // folder closes.
    int exitCode = 0;
};

// A case is shown by its name.
void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << c.name;
}

// The rows pair each way of closing the folder with a neighbour that must leave it open: the wrong
// key, or the option that belongs to the other view. The names become parts of test names, so they
// must be unique and hold just letters, digits and underscores.
const OpenCase kOpenCases[] = {
    {"ShiftClosesTheDefaultView", {}, "Shift", "default", true},
    {"ShiftClosesTheSettingsView", {}, "Shift", "settings", true},
    {"NoKeyLeavesTheFolder", {}, nullptr, "running", false},
    {"AnotherKeyLeavesTheFolder", {}, "F5", "running", false},
    {"SettingsOptionClosesTheSettingsView",
     {"--close-on-settings", "on"},
     nullptr,
     "settings",
     true},
    {"SettingsOptionLeavesTheRunningView",
     {"--close-on-settings", "on"},
     nullptr,
     "running",
     false},
    {"RunOptionClosesTheRunningView", {"--close-on-run", "on"}, nullptr, "running", true},
    // A double-click resolves the default view of a program object, running, before the
    // object's open: the option for view 4 applies.
    {"RunOptionClosesADoubleClick", {"--close-on-run", "on"}, nullptr, nullptr, true},
    {"RunOptionClosesTheDefaultView", {"--close-on-run", "on"}, nullptr, "default", true},
    {"SettingsOptionLeavesADoubleClick", {"--close-on-settings", "on"}, nullptr, nullptr, false},
    // View 0 is passed to the object as it is: the class has no option for it.
    {"RunOptionLeavesViewZero", {"--close-on-run", "on"}, nullptr, "0", false},
    {"RunOptionLeavesTheSettingsView", {"--close-on-run", "on"}, nullptr, "settings", false},
};

// Joins the desktop fixture with a table row, so that a test body can use both Run() and
// GetParam().
class OpenCases : public wpt::DesktopTest, public ::testing::WithParamInterface<OpenCase>
{
};

// Runs up to two processes per row: one that stores the options, then the open that has to find
// them in the desktop. RunOptionClosesADoubleClick, for example, runs "settings Clock
// --close-on-run on", then a bare "open Clock", and expects "Programs" among the closed windows.
TEST_P(OpenCases, FolderClosesAsTheKeyAndTheOptionsSay)
{
    const OpenCase &c = GetParam();
    Create("Clock");
    // Without options the settings command is left out, so those rows open an object whose options
    // were never touched. A failed command stops the test here, since the open would then be
    // judged against options that were not stored.
    if (!c.settings.empty()) {
        std::vector<std::string> args{"settings", "Clock"};
        args.insert(args.end(), c.settings.begin(), c.settings.end());
        Outcome set = Run(args);
        ASSERT_EQ(set.exitCode, 0) << set.err;
    }
    std::vector<std::string> args{"open", "Clock"};
    // The null test has to come first, as a std::string must not be made from a null pointer.
    if (c.view)
        args.insert(args.end(), {"--view", c.view});
    if (c.hold)
        args.insert(args.end(), {"--hold", c.hold});
    Outcome opened = Run(args);
    EXPECT_EQ(opened.exitCode, c.exitCode) << opened.err;
    // The precondition of the two checks after it: had the folder window not been there before the
    // open, a row that expects it to stay could not be told from one where there was nothing to
    // close.
    EXPECT_TRUE(Contains(opened.out, "Before the open, topmost first:\n"
                                     "  1. \"Programs\""))
        << "the folder window is on top before the open\n"
        << opened.out;
    EXPECT_EQ(ProgramsClosed(opened.out), c.closes) << opened.out;
    // The counterpart of the check above: the report must say that nothing closed exactly when the
    // folder stays, so a row with closes false also fails if some other window went.
    EXPECT_EQ(Contains(opened.out, "Closed: nothing\n"), !c.closes) << opened.out;
}

// The generator replaces the running numbers with the row's name, giving
// Desktop/OpenCases.FolderClosesAsTheKeyAndTheOptionsSay/NoKeyLeavesTheFolder, which can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Desktop, OpenCases, ::testing::ValuesIn(kOpenCases),
                         [](const auto &info) { return std::string(info.param.name); });

using DesktopOpen = wpt::DesktopTest;

// The same held key as in ShiftClosesTheDefaultView, but the object is made by a plain "create"
// without --in. The open still succeeds and has no window to close.
TEST_F(DesktopOpen, TheDesktopWindowItselfIsNeverClosed)
{
    ASSERT_EQ(Run({"create", "WPTessik", "Clock", "--setup", "EXENAME=true"}).exitCode, 0);
    Outcome opened = Run({"open", "Clock", "--hold", "Shift"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_TRUE(Contains(opened.out, "Closed: nothing\n")) << "it lies below every window, so "
                                                              "no window is below it\n"
                                                           << opened.out;
}

// Proves the run by what it leaves behind: touch makes a file whose path the test chose, so the
// file exists only if the program ran with its parameters intact.
TEST_F(DesktopOpen, TheRunningViewRunsTheProgram)
{
    // The blanks in the name are deliberate. The quotes in PARAMETERS must keep the path one
    // argument; split at the blanks, touch would make several other files and the last check would
    // fail.
    std::string made = Dir() + "/made by the program";
    Create("Editor", "EXENAME=touch;PARAMETERS=\"" + made + "\"");
    ASSERT_EQ(Run({"settings", "Editor", "--close-on-run", "on"}).exitCode, 0);
    // With --wait the file can be checked as soon as Run returns; without it, touch might not have
    // got that far.
    Outcome opened = Run({"open", "Editor", "--view", "running", "--wait"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_TRUE(ProgramsClosed(opened.out)) << opened.out;
    EXPECT_TRUE(Contains(opened.out, "running program (process ")) << opened.out;
    EXPECT_TRUE(Contains(opened.out, "The program ended with exit code 0\n")) << opened.out;
    EXPECT_TRUE(std::filesystem::exists(made));
}

// The shell's exec turns it into the sleep itself under the same process id, so the one kill at
// the end leaves no child behind. The 60 seconds only need to outlast the check.
TEST_F(DesktopOpen, AProgramStartsInTheBackgroundAndIsLeftRunning)
{
    // Its output goes elsewhere, so that only wpdesk's own output is waited for.
    Create("Sleeper", "EXENAME=sh;PARAMETERS=-c \"exec sleep 60 >/dev/null 2>&1\"");
    Outcome opened = Run({"open", "Sleeper"});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    auto at = opened.out.find(" as process ");
    ASSERT_NE(at, std::string::npos) << opened.out;
    // 12 is the length of " as process ", blanks included, so the text starts at the number, and
    // stoi stops at the first character that is not a digit.
    pid_t pid = std::stoi(opened.out.substr(at + 12));
    // Signal 0 delivers nothing; kill returns 0 if the process exists and may be signalled.
    EXPECT_EQ(kill(pid, 0), 0) << "open ended while the program still runs";
    kill(pid, SIGKILL);
}

// The process id that `open` said it started.
pid_t StartedProcess(const std::string &out)
{
    // 0 stands for "none reported". A caller must rule it out before negating the id for kill,
    // because kill(0, ...) signals the caller's own process group.
    auto at = out.find(" as process ");
    return at == std::string::npos ? 0 : std::stoi(out.substr(at + 12));
}

// The whole file as a string, built from the range of bytes so that a zero byte does not cut it
// short.
std::string TextOf(const std::string &path)
{
    std::vector<char> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Two programs show the two destinations: Talker, opened without --wait, must write to the log and
// not hold up open, while Echo, opened with --wait, must write to open's output and leave the log
// alone.
TEST_F(DesktopOpen, WithoutATerminalTheProgramWritesToTheLogAndOpenEndsAtOnce)
{
    std::string log = Dir() + "/programs.log";
    std::string over = Dir() + "/over";
    // The && chain makes the file "over" appear only after both lines are written and the 60
    // seconds have passed, so its absence right after Run shows that open did not wait for the
    // program.
    std::string talk = "echo said && echo warned >&2 && sleep 60 && touch " + over;
    Create("Talker", "EXENAME=sh;PARAMETERS=-c \"" + talk + "\"");
    // Its output and error are pipes, read to their end: were they the program's too, the
    // open would be over only once the program is.
    Outcome opened = Run({"open", "Talker"});
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_FALSE(std::filesystem::exists(over))
        << "open's output was held until the program ended";
    pid_t pid = StartedProcess(opened.out);
    // Stops the test before kill(-pid, ...) below could be called with 0 and hit the test's own
    // process group.
    ASSERT_GT(pid, 0) << opened.out;
    EXPECT_TRUE(Contains(opened.out, "  its output goes to \"" + log + "\"\n")) << opened.out;
    std::string written;
    // The program writes in its own time after open has ended, so the log is polled, for 500 times
    // 10 ms or about 5 seconds at most. The match includes the newline: in the command's own text
    // "warned" is followed by a blank, so only the echoed line ends the loop.
    for (int tries = 0; tries < 500 && !Contains(written, "warned\n"); ++tries) {
        usleep(10 * 1000);
        written = TextOf(log);
    }
    // Only once it has spoken: the program leads a session and a process group of its own.
    kill(-pid, SIGKILL);
    // The log names the object and its command as well as holding the output, so that several
    // programs can share one file.
    EXPECT_TRUE(Contains(written, " \"Talker\": sh -c"));
    EXPECT_TRUE(Contains(written, "said\n") && Contains(written, "warned\n")) << written;
    // An exact comparison, mode 0600: a further bit for group or others fails it.
    EXPECT_EQ(std::filesystem::status(log).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // With --wait the program's output is open's own, as the caller waits for both.
    Create("Echo", "EXENAME=sh;PARAMETERS=-c \"echo aloud\"");
    Outcome waited = Run({"open", "Echo", "--wait"});
    EXPECT_EQ(waited.exitCode, 0) << waited.err;
    EXPECT_TRUE(Contains(waited.out, "aloud\n")) << waited.out;
    EXPECT_FALSE(Contains(TextOf(log), "aloud"));
}

// The counterpart of the test above: the same open without --wait, but run on a terminal, where
// the text has to appear and no log may be made.
TEST_F(DesktopOpen, OnATerminalTheProgramWritesThere)
{
    Create("Echo", "EXENAME=sh;PARAMETERS=-c \"echo aloud\"");
    wpt::TerminalProcess open({WPDESK, "--desktop", Dir(), "open", "Echo"});
    EXPECT_TRUE(open.WaitFor("aloud"));
    EXPECT_EQ(open.Wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(Dir() + "/programs.log"));
}

// Two halves that share the object Echo and the log's path: first an oversized log is moved aside
// to programs.log.1 and a new one begun, then the log is replaced by a symbolic link, which open
// must refuse to write through.
TEST_F(DesktopOpen, TheLogIsTurnedOverPastItsSizeAndNeverWrittenThroughALink)
{
    std::string log = Dir() + "/programs.log";
    Create("Echo", "EXENAME=sh;PARAMETERS=-c \"echo fresh\"");
    {
        // The inner block closes the stream, which writes out its buffer. Left open, some of the
        // 307200 bytes might not be in the file when open looks at its size.
        std::ofstream old(log);
        old << std::string(300 * 1024, 'o');
    }
    // Makes the old log readable by others, so that the permission check further down shows the
    // new log did not take over the old one's mode.
    std::filesystem::permissions(log, std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    ASSERT_EQ(Run({"open", "Echo"}).exitCode, 0);
    // The full 307200 bytes: the old log is kept whole, not cut.
    EXPECT_EQ(std::filesystem::file_size(log + ".1"), 300u * 1024);
    std::string written;
    for (int tries = 0; tries < 500 && !Contains(written, "fresh\n"); ++tries) {
        usleep(10 * 1000);
        written = TextOf(log);
    }
    EXPECT_TRUE(Contains(written, "fresh\n")) << written;
    // Far less than the old log's size, so the new file holds just this run's text and none of the
    // old.
    EXPECT_LT(written.size(), 1024u);
    EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);

    // A file with known content to be the link's target. It has to come through unchanged, which
    // the last check reads back.
    std::string elsewhere = Dir() + "/elsewhere";
    { std::ofstream(elsewhere) << "kept\n"; }
    std::filesystem::remove(log);
    std::filesystem::create_symlink(elsewhere, log);
    // The program still runs, and writes where open writes.
    Outcome unlogged = Run({"open", "Echo"});
    EXPECT_EQ(unlogged.exitCode, 0) << unlogged.err;
    EXPECT_TRUE(Contains(unlogged.err, "cannot open the log of the programs' output"))
        << unlogged.err;
    // No polling is needed here: the program now shares open's output, which Run reads to its end.
    EXPECT_TRUE(Contains(unlogged.out, "fresh\n")) << unlogged.out;
    EXPECT_EQ(TextOf(elsewhere), "kept\n");
}

// The program reports its own standard input: readlink inherits it from the shell, and
// /proc/self/fd/0 names what it is connected to. Run does give open some input, so the answer
// /dev/null shows that the program was not handed open's own.
TEST_F(DesktopOpen, AProgramReadsNothingFromTheTerminal)
{
    std::string seen = Dir() + "/input";
    Create("Reader", "EXENAME=sh;PARAMETERS=-c \"readlink /proc/self/fd/0 >" + seen + "\"");
    Outcome opened = Run({"open", "Reader", "--wait"}, "typed at the terminal\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.err;
    std::vector<char> bytes = ReadBytes(seen);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "/dev/null\n");
}

TEST_F(DesktopOpen, WaitingForTheProgramEndsAsTheProgramDid)
{
    // Each row is one way to end. In the third the shell kills itself, as $$ is its own process
    // id; a program ended by a signal has no exit code, and open is expected to exit with 1.
    const struct {
        const char *setup;
        int exitCode;
        const char *ending; // on standard output, and on standard error when the open fails
    } kCases[] = {
        {"EXENAME=true", 0, "ended with exit code 0"},
        {"EXENAME=false", 1, "ended with exit code 1"},
        {"EXENAME=sh;PARAMETERS=-c \"kill -KILL $$\"", 1, "was ended by signal 9"},
    };
    for (const auto &c : kCases) {
        Create("Clock", c.setup);
        Outcome opened = Run({"open", "Clock", "--wait"});
        EXPECT_EQ(opened.exitCode, c.exitCode) << c.setup << "\n" << opened.err;
        EXPECT_TRUE(Contains(opened.out, std::string("The program ") + c.ending + "\n"))
            << opened.out;
        // Compared whole, so a success must print nothing on standard error. The third row gives:
        // wpdesk: the program of "Clock" was ended by signal 9.
        EXPECT_EQ(opened.err, c.exitCode == 0 ? std::string()
                                              : std::string("wpdesk: the program of \"Clock\" ") +
                                                    c.ending + "\n");
        // Clears the title for the next row, so that "Clock" names only the object with that row's
        // setup.
        ASSERT_EQ(Run({"delete", "Clock"}).exitCode, 0);
    }
}

// No row uses --wait, so open has to learn of a failed start even when it would leave the program
// running. The rows cover the startup directory, the program file and an object that names no
// program at all.
TEST_F(DesktopOpen, AProgramThatCannotStartSaysWhy)
{
    std::string notes = Dir() + "/notes.txt";
    WriteBytes(notes, {'h', 'i', '\n'});
    // Mode 0644 has no execute bit for anyone, so starting the file is refused with "Permission
    // denied" even when the tests run as root.
    std::filesystem::permissions(notes, std::filesystem::perms(0644));
    const struct {
        std::string setup;
        std::string why;
    } kCases[] = {
        {"EXENAME=true;STARTUPDIR=/nonexistent/dir",
         "cannot enter the startup directory \"/nonexistent/dir\": No such file or directory"},
        {"EXENAME=true;STARTUPDIR=/etc/hostname",
         "cannot enter the startup directory \"/etc/hostname\": Not a directory"},
        {"EXENAME=/nonexistent/program", "cannot start \"/nonexistent/program\": program not "
                                         "found (No such file or directory)"},
        {"EXENAME=no-such-program-anywhere", "cannot start \"no-such-program-anywhere\": program "
                                             "not found (No such file or directory)"},
        {"EXENAME=" + notes,
         "cannot start \"" + notes + "\": not an executable program (Permission denied)"},
        {"", "the object names no program"},
    };
    for (const auto &c : kCases) {
        Create("Editor", c.setup);
        Outcome opened = Run({"open", "Editor"}); // as a double-click
        EXPECT_EQ(opened.exitCode, 1) << c.setup;
        // Compared whole: the object, the view and the reason stand on one line, with nothing else
        // on standard error.
        EXPECT_EQ(opened.err,
                  std::string("wpdesk: \"Editor\" opened no view running: ") + c.why + "\n");
        ASSERT_EQ(Run({"delete", "Editor"}).exitCode, 0);
    }
}

// Each Run is a process of its own, so the key can reach the later opens only through the
// desktop's files. The test goes from no entry and the default Shift, through picking F12, to
// opens with the new key and the old one.
TEST_F(DesktopOpen, TheKeyChosenInOneProcessIsUsedByTheNextOpenInAnother)
{
    Create("Clock");
    EXPECT_EQ(wpt::DesktopTest::KeyEntry(), std::nullopt);
    EXPECT_TRUE(Contains(Run({"list"}).out, "Folder-closing key: Shift keys (default)\n"));

    Outcome chosen = Run({"settings", "Clock", "--key", "F12"});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_TRUE(Contains(chosen.out, "Picked \"F12\" in the list")) << chosen.out;
    EXPECT_TRUE(Contains(chosen.out, "[F12 ")) << "page 2 shows the key\n" << chosen.out;
    // Picking F12 creates the entry that was missing at the start, so "no entry" and "a key was
    // chosen" remain distinct states.
    EXPECT_EQ(KeyEntry(), Bytes(0x2B));
    EXPECT_TRUE(Contains(Run({"list"}).out, "Folder-closing key: F12\n"));

    Outcome withF12 = Run({"open", "Clock", "--hold", "F12"});
    EXPECT_TRUE(ProgramsClosed(withF12.out)) << withF12.out;
    // The chosen key replaces the default and is not added to it.
    Outcome withShift = Run({"open", "Clock", "--hold", "Shift"});
    EXPECT_FALSE(ProgramsClosed(withShift.out)) << "Shift is no longer the key\n" << withShift.out;
    Outcome shown = Run({"open", "Clock", "--view", "settings"});
    EXPECT_TRUE(Contains(shown.out, "Notebook tabs: [General] | Program | Folder\n")) << shown.out;
}

// The stored flags are a sum of bits: 1 for closing on the settings view, 2 for closing on
// running. The test goes from 1 to 3 and then to 2, so each change must keep the other option's
// bit.
TEST_F(DesktopOpen, OptionsTickedOnPageOneSurviveARestart)
{
    Create("Editor");
    Outcome ticked = Run({"settings", "Editor", "--close-on-settings", "on"});
    ASSERT_EQ(ticked.exitCode, 0) << ticked.err;
    EXPECT_TRUE(Contains(ticked.out, "Clicked \"opening settings notebook\"")) << ticked.out;
    // The square brackets mark the page that is open, here the one with the two boxes.
    EXPECT_TRUE(Contains(ticked.out, "Notebook tabs: General | Program | [Folder]\n"
                                     "Page 3 of 4, tab \"Folder\", status line "
                                     "\"Folder - Page 1 of 2 \":\n"))
        << ticked.out;
    EXPECT_TRUE(Contains(ticked.out, "[x] opening settings notebook")) << ticked.out;
    EXPECT_TRUE(Contains(ticked.out, "[ ] executing program")) << ticked.out;
    EXPECT_EQ(StoredFlags("Editor"), Bytes(1));

    // Asks again for an option that is already on. A blind click would turn it off and leave 2,
    // not 3.
    Outcome again =
        Run({"settings", "Editor", "--close-on-settings", "on", "--close-on-run", "on"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(Contains(again.out, "\"opening settings notebook\" shows [x] already"))
        << "a box that shows the wanted state is not clicked\n"
        << again.out;
    EXPECT_TRUE(Contains(again.out, "Clicked \"executing program\"")) << again.out;
    EXPECT_EQ(StoredFlags("Editor"), Bytes(3));
    EXPECT_TRUE(Contains(Run({"list", "Programs"}).out,
                         "close folder upon: opening settings notebook, executing program\n"));

    // Clears bit 1 from 3 and leaves 2, and the two opens below show the effect: the settings view
    // now leaves the folder open, while running still closes it.
    ASSERT_EQ(Run({"settings", "Editor", "--close-on-settings", "off"}).exitCode, 0);
    EXPECT_EQ(StoredFlags("Editor"), Bytes(2));
    EXPECT_FALSE(ProgramsClosed(Run({"open", "Editor", "--view", "settings"}).out));
    EXPECT_TRUE(ProgramsClosed(Run({"open", "Editor", "--view", "running"}).out));
}

// Both switches belong to wpdesk itself and come before the command. One prints the functions the
// class enters, the other the system calls it makes with arguments and results.
TEST_F(DesktopOpen, TraceAndSpyShowWhatTheClassDoes)
{
    Create("Clock");
    Outcome traced = Run({"--trace", "open", "Clock"});
    EXPECT_TRUE(Contains(traced.out, "In WPTessik:wptessik_wpOpen")) << traced.out;
    Outcome spied = Run({"--spy", "open", "Clock", "--hold", "Shift"});
    EXPECT_TRUE(Contains(spied.out, "Recorded calls (")) << spied.out;
    EXPECT_TRUE(Contains(spied.out, "PrfQueryProfileData(0xffffffff, \"WPTessik\", \"WPTessik\""))
        << spied.out;
    // The text stops within the result, so digits that follow 0x800 do not matter to the check.
    EXPECT_TRUE(Contains(spied.out, "WinGetKeyState(0x1, 0x9) -> 0x800")) << spied.out;
    EXPECT_FALSE(Contains(Run({"open", "Clock"}).out, "Recorded calls"));
}

} // namespace
