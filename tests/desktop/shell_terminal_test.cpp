// The interactive shell as a person at a terminal uses it: line editing with history kept
// between sessions, Tab completion of commands, titles and key names, Ctrl-C giving up a line
// and Ctrl-D ending; and from a pipe, words quoted as sh quotes them, with no prompt and no echo.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop_fixture.h"
#include "terminal_process.h"

namespace {

using wpt::Contains;
using wpt::Outcome;

// Runs wpdesk's shell at a terminal, and once from a pipe, and checks both what it shows and what
// the desktop's history file holds afterwards. A terminal test types a line, then waits for text
// that proves the shell has answered, since typing too early would race with the program. The
// desktop's directory outlives a single shell, so a test can end one shell and start another to
// see what was kept. Two tests put bash in between, for job control and for completion outside the
// shell. Exit codes are part of the checks: a failed command shows in them.
constexpr const char *kPrompt = "wpdesk> ";
// ESC [ A is what a terminal sends for the Up key. A control character is its letter's place in
// the alphabet: C is 3, D is 4 and, further down, U is 0x15 and Z is 0x1a. Ctrl-D means end of
// input only on an empty line, so the tests send it with nothing typed before it.
constexpr const char *kUp = "\x1b[A";
constexpr const char *kCtrlC = "\x03";
constexpr const char *kCtrlD = "\x04";

class TerminalShell : public wpt::DesktopTest {
  protected:
    // Comes back once the first prompt has been waited for, so that callers type to a shell that
    // is reading. The check is an EXPECT because an ASSERT cannot stand in a function that returns
    // a value; without a prompt the test fails but the caller still gets the shell.
    std::unique_ptr<wpt::TerminalProcess> StartShell()
    {
        auto shell = std::make_unique<wpt::TerminalProcess>(
            std::vector<std::string>{WPDESK, "--desktop", Dir(), "shell"});
        EXPECT_TRUE(shell->WaitFor(kPrompt)) << shell->Rest();
        return shell;
    }

    // Reads the file anew at each call. A file that is missing gives the same empty string as an
    // empty one.
    std::string History() const
    {
        std::ifstream in(Dir() + "/history");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(TerminalShell, UpRecallsLinesAlsoOfAnEarlierSessionAndCtrlCGivesUpALine)
{
    Create("Clock");
    {
        auto shell = StartShell();
        shell->Type("press F5\r");
        ASSERT_TRUE(shell->WaitFor("F5 held down\r\n")) << shell->Rest();
        ASSERT_TRUE(shell->WaitFor(kPrompt)) << shell->Rest();
        shell->Type("open Nobody");
        shell->Type(kCtrlC);
        ASSERT_TRUE(shell->WaitFor("^C\r\n")) << shell->Rest();
        ASSERT_TRUE(shell->WaitFor(kPrompt)) << shell->Rest();
        shell->Type(kCtrlD);
        // Had "open Nobody" run, it would have failed for want of such an object, and the exit
        // code would be 1.
        EXPECT_EQ(shell->Wait(), 0) << "Ctrl-D ends the shell; the line given up never ran";
    }
    EXPECT_EQ(History(), "press F5\n") << "a line given up is not kept";

    auto shell = StartShell();
    shell->Type("windows\r");
    ASSERT_TRUE(shell->WaitFor("Windows, topmost first:")) << shell->Rest();
    ASSERT_TRUE(shell->WaitFor(kPrompt)) << shell->Rest();
    shell->Type(std::string(kUp) + kUp + "\r"); // back past "windows" to the earlier session
    EXPECT_TRUE(shell->WaitFor("F5 held down\r\n")) << shell->Rest();
    shell->Type("quit\r");
    EXPECT_EQ(shell->Wait(), 0);
    // A recalled line is added again as a new line, not moved: "press F5" stands both first and
    // third.
    EXPECT_EQ(History(), "press F5\nwindows\npress F5\nquit\n");
}

TEST_F(TerminalShell, AHistoryGrownPastTwiceWhatIsKeptIsCutBackToItsLastLines)
{
    {
        std::ofstream history(Dir() + "/history");
        // With the F7 line this makes 2001 lines, one more than twice 1000. The older half says
        // F2, so a cut that kept too much would show in the text as well as in the length.
        for (int i = 0; i < 2000; ++i)
            history << "press F" << (i < 1000 ? 2 : 1) << "\n";
        history << "press F7\n";
    }
    auto shell = StartShell();
    shell->Type(std::string(kUp) + "\r");
    EXPECT_TRUE(shell->WaitFor("F7 held down")) << shell->Rest();
    shell->Type(kCtrlD);
    EXPECT_EQ(shell->Wait(), 0);
    std::string expected;
    // The last 1000 of the 2001 lines are 999 times F1 and one F7. The F7 typed in this session
    // comes on top, which makes 1001 lines: the cut is made before the new line is added.
    for (int i = 0; i < 999; ++i)
        expected += "press F1\n";
    EXPECT_EQ(History(), expected + "press F7\npress F7\n") << "the last 1000, and the new line";
}

// A terminal without libedit (here one that is no library, found first on the search path) still
// has a shell: one line says why lines are not edited, and lines are read as the terminal's own
// line mode gives them, after a prompt.
TEST_F(TerminalShell, WithoutLibeditLinesAreReadPlainAfterAPrompt)
{
    Create("Clock");
    ScratchDir libraries;
    libraries.Write("libedit.so.2", "not a library");
    // env sets the variable for this shell alone; the dynamic loader searches that directory
    // before the system's own.
    wpt::TerminalProcess shell({"/usr/bin/env", "LD_LIBRARY_PATH=" + libraries.Path().string(),
                                WPDESK, "--desktop", Dir(), "shell"});
    ASSERT_TRUE(shell.WaitFor("wpdesk: lines are read without editing: ")) << shell.Rest();
    ASSERT_TRUE(shell.WaitFor("libedit.so.2: ")) << shell.Rest();
    ASSERT_TRUE(shell.WaitFor(kPrompt)) << shell.Rest();
    shell.TypePlain("press F5\r");
    EXPECT_TRUE(shell.WaitFor("F5 held down\r\n")) << shell.Rest();
    ASSERT_TRUE(shell.WaitFor(kPrompt)) << shell.Rest();
    shell.TypePlain("open Clock\r");
    EXPECT_TRUE(shell.WaitFor("Before the open")) << shell.Rest();
    ASSERT_TRUE(shell.WaitFor(kPrompt)) << shell.Rest();
    // In the terminal's line mode Ctrl-D on an empty line gives the reader zero bytes, which is
    // end of file.
    shell.TypePlain(kCtrlD);
    EXPECT_EQ(shell.Wait(), 0) << shell.Rest();
}

// A link planted in the desktop's directory leads nowhere: neither a linked history nor a link
// under the name of the file cut back is written through, and the file the link names is kept.
TEST_F(TerminalShell, HistoryNeverWritesThroughALink)
{
    const std::string victim = Dir() + "/victim";
    {
        std::ofstream(victim) << "kept as it is\n";
    }
    // Opens the file again each time, so that each check sees what the shell before it left there.
    auto victimText = [&] {
        std::ifstream in(victim);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    ASSERT_EQ(Run({"init"}).exitCode, 0);

    std::filesystem::create_symlink(victim, Dir() + "/history");
    {
        // Not StartShell, because the complaint about the history comes before the prompt and is
        // waited for first.
        wpt::TerminalProcess shell({WPDESK, "--desktop", Dir(), "shell"});
        EXPECT_TRUE(shell.WaitFor("cannot read the shell's history")) << shell.Rest();
        ASSERT_TRUE(shell.WaitFor(kPrompt)) << shell.Rest();
        shell.Type("press F5\r");
        EXPECT_TRUE(shell.WaitFor("cannot write the shell's history")) << shell.Rest();
        shell.Type(kCtrlD);
        // Trouble with the history is reported but does not count as a failed command.
        EXPECT_EQ(shell.Wait(), 0);
    }
    EXPECT_EQ(victimText(), "kept as it is\n") << "a linked history is not appended to";

    // A history long enough to be cut back, beside a link named as the cut-back file once was.
    std::filesystem::remove(Dir() + "/history");
    {
        // The link was removed just before; were it still there, this stream would itself write
        // into the victim.
        std::ofstream history(Dir() + "/history");
        for (int i = 0; i < 2001; ++i)
            history << "press F1\n";
    }
    std::filesystem::create_symlink(victim, Dir() + "/history.new");
    {
        auto shell = StartShell();
        shell->Type(kCtrlD);
        EXPECT_EQ(shell->Wait(), 0);
    }
    EXPECT_EQ(victimText(), "kept as it is\n") << "the file cut back is a new file of its own";
    // Nothing was typed but Ctrl-D, so exactly the 1000 kept lines remain, 9 bytes each: 9000
    // bytes.
    EXPECT_EQ(History().size(), 1000 * std::string("press F1\n").size());
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(Dir()))
        if (entry.path().filename().string().starts_with("history"))
            names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. The planted history.new must still be there, and a
    // leftover under another name beginning with "history" would make the list longer.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"history", "history.new"}))
        << "nothing is left behind";
    EXPECT_FALSE(std::filesystem::is_symlink(Dir() + "/history"));
}

TEST_F(TerminalShell, TabCompletesCommandsTitlesAndKeyNames)
{
    Create("My Editor");
    Create("Bob's Clock");
    auto shell = StartShell();
    // The cases share one shell and run in order: F1, pressed in the last but one, is still held
    // when the last reports the held keys. A single match is completed with the closing quote, if
    // one is open, and a space. "F1" fits four names, so they are listed, and Enter still runs it
    // as typed.
    const struct {
        const char *typed;
        const char *shown; // what the terminal shows once Tab is pressed
        const char *ran;   // what Enter then runs
    } cases[] = {
        {"wind\t", "ows ", "Windows, topmost first:"},
        {"open My\t", "\\ Editor ", "Opening \"My Editor\""},
        {"open 'Bo\t", "b'\\''s Clock' ", "Opening \"Bob's Clock\""},
        {"open \"Pro\t", "grams\" ", "Opened the folder \"Programs\""},
        {"open --v\t", "iew ", "--view needs a value"},
        {"open Clock --view set\t", "tings ", "no object or folder \"Clock\""},
        {"press F1\t", "F1  F10  F11  F12\r\n", "F1 held down"},
        {"release S\t", "hift ", "F1 held down"}, // Shift was not down
    };
    for (const auto &c : cases) {
        shell->Type(c.typed);
        EXPECT_TRUE(shell->WaitFor(c.shown)) << c.typed << "\n" << shell->Rest();
        shell->Type("\r");
        EXPECT_TRUE(shell->WaitFor(c.ran)) << c.typed << "\n" << shell->Rest();
        EXPECT_TRUE(shell->WaitFor(kPrompt)) << c.typed << "\n" << shell->Rest();
    }
    shell->Type(kCtrlD);
    // Two lines fail, "open --view" without a value and "open Clock", which no title matches. The
    // two that succeed after them do not clear the exit code.
    EXPECT_EQ(shell->Wait(), 1) << "the last command that failed could not be carried out";
}

TEST_F(TerminalShell, FromAPipeWordsAreQuotedAsInShWithNoPromptAndNoEcho)
{
    Create("My Editor");
    Create("Bob's Clock");
    // Adjoining quoted and bare parts make one word, as in My' 'Ed"itor". A # begins a comment
    // only at the start of a word, so My#Editor is a title that is looked up.
    const struct {
        const char *line;
        const char *out; // what the output begins with
        const char *err;
    } cases[] = {
        {"open 'My Editor'", "Before the open", ""},
        {"open My\\ Editor", "Before the open", ""},
        {"open \"My Editor\"", "Before the open", ""},
        {"open My' 'Ed\"itor\"", "Before the open", ""},
        {"open \"Bob's Clock\"", "Before the open", ""},
        {"open 'Bob'\\''s Clock'", "Before the open", ""},
        {"open Bob\\'s\\ Clock", "Before the open", ""},
        {"open 'My Editor", "",
         "wpdesk: the line ends inside single quotes (see 'wpdesk --help')\n"},
        {"open \"My Editor", "",
         "wpdesk: the line ends inside double quotes (see 'wpdesk --help')\n"},
        {"open My\\", "", "wpdesk: the line ends in a backslash (see 'wpdesk --help')\n"},
        {"open 'My Editor' # the editor", "Before the open", ""},
        {"# open 'My Editor'", "", ""},
        {"open My#Editor", "",
         "wpdesk: no object or folder \"My#Editor\" on this desktop; did you mean \"My Editor\"?\n"},
    };
    for (const auto &c : cases) {
        Outcome ran = Run({"shell"}, std::string(c.line) + "\n");
        EXPECT_TRUE(ran.out.starts_with(c.out)) << c.line << "\n" << ran.out;
        // Any text starts with an empty string, so this line is what makes an empty expectation
        // mean no output.
        EXPECT_EQ(ran.out.empty(), std::string(c.out).empty()) << c.line << "\n" << ran.out;
        EXPECT_EQ(ran.err, c.err) << c.line;
        EXPECT_FALSE(Contains(ran.out, c.line)) << "no echo: " << c.line;
    }
}

TEST_F(TerminalShell, CtrlZSuspendsAndTheShellGoesOnWhereItWasAfterFg)
{
    Create("Clock");
    // Job control needs an interactive bash. Leaving out its startup files keeps the prompt at the
    // "$ " waited for below.
    wpt::TerminalProcess bash({"/usr/bin/env", "PS1=$ ", "bash", "--norc", "--noprofile", "-i"});
    bash.Type(std::string(WPDESK) + " --desktop " + Dir() + " shell\r");
    ASSERT_TRUE(bash.WaitFor(kPrompt)) << bash.Rest();
    bash.Type("press F3\r");
    ASSERT_TRUE(bash.WaitFor("F3 held down")) << bash.Rest();
    ASSERT_TRUE(bash.WaitFor(kPrompt)) << bash.Rest();
    bash.Type("\x1a"); // Ctrl-Z
    ASSERT_TRUE(bash.WaitFor("Stopped")) << bash.Rest();
    bash.Type("fg\r");
    ASSERT_TRUE(bash.WaitFor(kPrompt)) << bash.Rest();
    bash.Type("release F4\r");
    // F4 was never pressed; releasing it only makes the shell report its keys. F3 can be among
    // them only if the suspended process itself went on.
    EXPECT_TRUE(bash.WaitFor("F3 held down")) << "the same session\n" << bash.Rest();
    bash.Type(kCtrlD);
    // Waits for bash's prompt, so that "exit" reaches bash. Without an argument it hands on the
    // status of the last command, so the 0 below is the wpdesk shell's too.
    ASSERT_TRUE(bash.WaitFor("$ ")) << bash.Rest();
    bash.Type("exit\r");
    EXPECT_EQ(bash.Wait(), 0);
}

// bash with wpdesk's completion loaded: the titles come from the desktop through wpdesk itself,
// quoted as the word was begun.
TEST_F(TerminalShell, BashCompletesThroughWpdeskKeepingTitlesWhole)
{
    Create("Bob's Clock");
    // Double quotes, $ and backquotes stay special inside double quotes, so each needs a backslash
    // when completed there.
    Create("Say \"$HOME\" `now`");
    // The directory part of wpdesk's path goes first on PATH, so that the bare name "wpdesk" in
    // the lines below finds this program.
    std::string wpdeskDir = std::string(WPDESK).substr(0, std::string(WPDESK).rfind('/'));
    wpt::TerminalProcess bash({"/usr/bin/env", "PATH=" + wpdeskDir + ":/usr/bin:/bin",
                               "WPDESK_DIR=" + Dir(), "PS1=$ ", "bash", "--norc", "--noprofile",
                               "-i"});
    bash.Type(std::string("source ") + WPDESK_BASH_COMPLETION + "\r");
    ASSERT_TRUE(bash.WaitFor("$ ")) << bash.Rest();
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"wpdesk setti\t", "ngs "},
        {"wpdesk --desktop . sh\t", "ell "},
        {"wpdesk open Bo\t", "b\\'s\\ Clock "},
        {"wpdesk open 'Bo\t", "b'\\''s Clock' "},
        {"wpdesk open \"Sa\t", "y \\\"\\$HOME\\\" \\`now\\`\" "},
        {"wpdesk open x --hold F1\t\t", "F1   F10  F11  F12"},
    };
    for (const auto &c : cases) {
        // The completed lines are never entered; Ctrl-U wipes the one before, which would
        // otherwise stand in front of the next.
        bash.Type(std::string("\x15") + c.typed); // Ctrl-U: an empty line first
        EXPECT_TRUE(bash.WaitFor(c.shown, std::chrono::seconds(5))) << c.typed << "\n"
                                                                    << bash.Rest();
    }
    // The string is in two parts because a hex escape takes in every hex digit that follows:
    // written together, the e of "exit" would become part of the number.
    bash.Type("\x15"
              "exit\r");
    EXPECT_EQ(bash.Wait(), 0);
}

} // namespace
