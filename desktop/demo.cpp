/*
 * Runs a fixed script of wpdesk commands on a throwaway desktop and checks after the steps that
 * the windows and files are as the narration says. RunDemo makes the directory, works inside it,
 * opens a Session and perhaps a screen, and lends both to a Tour; Tell then drives the Tour step
 * by step. Most steps run in this process on the one Session, so each builds on the objects and
 * settings left by those before it, while two opens run in a new process and are judged by their
 * output. A false result stops the script, and a failed expectation is also remembered in the
 * Tour, so that a result a caller ignores still fails the demo.
 */
#include "demo.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "base/printable_text.h"
#include "command_line.h"
#include "commands/commands.h"
#include "notebook_view.h"
#include "opening.h"
#include "outcome.h"
#include "screen/tour_screen.h"
#include "session.h"
#include "win/win_host.h"
#include "wrapped_text.h"

extern char **environ;

namespace desktop {
namespace {

// Removed at exit, whichever way the process ends.
std::filesystem::path &DemoDirectory()
{
    static std::filesystem::path directory;
    return directory;
}

// Runs from RunDemo and again at exit. Clearing the path makes the second call do nothing, and
// errors are dropped because nobody is left to act on them.
void RemoveDemoDirectory()
{
    std::error_code ec;
    if (!DemoDirectory().empty())
        std::filesystem::remove_all(DemoDirectory(), ec);
    DemoDirectory().clear();
}

std::optional<std::filesystem::path> MakeDemoDirectory(std::string &error)
{
    // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a string
    // of our own that can be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "wpdesk-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary desktop: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    DemoDirectory() = pattern;
    // Registered once, and after DemoDirectory() has built its static path on the line above. Exit
    // undoes things in reverse order, so the handler runs while that path still exists.
    static const bool registered = std::atexit(RemoveDemoDirectory) == 0;
    (void)registered;
    return DemoDirectory();
}

// The command as a user types it into a shell: a word with other than plain characters goes in
// single quotes.
std::string CommandText(const std::vector<std::string> &words)
{
    // isalnum is undefined for negative values, which a plain char can hold for bytes above 127;
    // hence the cast.
    auto plain = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_./=:,", c);
    };
    // The column counts what is on the current line: "$ wpdesk" is 8 wide, and adding "create"
    // with its space makes it 15. The 2 in the test below keeps room for the " \" that may have to
    // follow the word. An empty word is shown as a pair of quotes, since it would vanish
    // otherwise.
    std::string text = "$ wpdesk";
    std::size_t column = text.size();
    for (const std::string &word : words) {
        std::string shown =
            !word.empty() && std::all_of(word.begin(), word.end(), plain) ? word : "'" + word + "'";
        // A long command goes on below, as a shell reads a line that ends in a backslash.
        if (column + 1 + shown.size() + 2 > kHelpColumns) {
            text += " \\\n   ";
            // The three blanks of the new line; the word's own leading space puts it at an indent
            // of four.
            column = 3;
        }
        text += " " + shown;
        column += 1 + shown.size();
    }
    return text;
}

// Carries out the single actions of the tour. It borrows the session, the options and the screen,
// which must all outlive it; a null screen means that nothing is shown, and the steps that only
// show something then succeed at once.
class Tour {
  public:
    Tour(Session &session, const GlobalOptions &globals, screen::TourScreen *screen)
        : session_(session), globals_(globals), screen_(screen),
          directory_(session.Store().Directory().string())
    {
    }

    void Step(const std::string &title, const std::string &text)
    {
        std::cout << "\n== " << ++step_ << ". " << title << " ==\n"
                  << Wrapped(text, kHelpColumns) << "\n";
    }

    // A command of this process, as `wpdesk --desktop DIR WORDS...` runs it.
    bool Run(const std::vector<std::string> &words)
    {
        // The command line is printed before the command runs, so its output stands below it. The
        // screen is refreshed even when the command failed, and only kExitOk counts as success.
        std::cout << "\n" << CommandText(words) << "\n";
        bool ran = RunCommandLine(session_, DesktopCommands(), words) == kExitOk;
        if (screen_)
            screen_->Show();
        return ran;
    }

    bool OnScreen() const { return screen_ != nullptr; }

    // A picture of the screen, when pictures are taken.
    bool Picture(const std::string &name)
    {
        std::string error;
        if (!screen_)
            return true;
        // A null file with an empty error is no failure. A real error goes through Expect, which
        // marks the tour as failed even where the caller ignores the result.
        if (auto file = screen_->Picture(name, error))
            std::cout << "Picture: " << file->string() << "\n";
        return error.empty() || Expect(false, "a picture: " + error);
    }

    // The object's settings notebook, opened from its folder's window as a user opens it, kept
    // open with its object; its frame (0 when it did not open), notebook and pages.
    struct OpenedNotebook {
        HWND frame = 0, notebook = 0;
        std::vector<win::host::NotebookPage> pages;
    };
    // Each stage needs the one before it: the record, the live object, the container of its
    // folder, then the frame. The first that fails leaves the rest at 0, and the error text is not
    // passed on; callers notice by not finding the tab they want among the pages.
    OpenedNotebook OpenNotebook(const std::string &title)
    {
        std::string error;
        auto record = shell::FindObject(title);
        WPObject *obj = record ? session_.Object(*record, error) : nullptr;
        HWND container = obj ? ActivateFolder(session_, record->folder) : 0;
        HWND frame = container ? OpenObject(session_, obj, container, OPEN_SETTINGS, {}) : 0;
        if (frame)
            session_.KeepWhileOpen(obj, frame);
        HWND notebook = NotebookOf(frame);
        return {frame, notebook, NotebookPages(notebook)};
    }

    // On a screen: the "Folder" pages of the object's notebook, and its key list dropped down.
    bool ShowFolderPages(const std::string &title)
    {
        if (!screen_)
            return true;
        auto [frame, notebook, pages] = OpenNotebook(title);
        auto folder = FindTab(pages, "Folder");
        // The second "Folder" page is the one right after the tab's page, so both indexes must
        // exist: with the tab at index 2 of 3 pages, 3 < 3 fails and nothing below is indexed.
        if (!Expect(folder && *folder + 1 < pages.size(),
                    "the notebook of " + text::Quoted(title) + " shows its \"Folder\" pages"))
            return false;
        std::cout << "\nThe settings notebook of " << text::Quoted(title)
                  << " on the screen: the \"Folder\" tab and its second page.\n";
        TurnToPage(notebook, pages[*folder].id);
        screen_->Show();
        Picture("folder-page-1");
        HWND keyPage = TurnToPage(notebook, pages[*folder + 1].id);
        screen_->Show();
        Picture("folder-page-2");
        // Of the page's children only one that is a list and can be dropped down gets a picture;
        // the list is closed again before the loop goes on.
        for (HWND child : win::host::QueryChildren(keyPage))
            if (win::host::QueryList(child) && win::host::DropList(child, true)) {
                screen_->Show();
                Picture("key-list");
                win::host::DropList(child, false);
            }
        // Sent rather than posted, so the close has been handled before the next command of the
        // tour runs.
        WinSendMsg(frame, WM_CLOSE, 0, 0);
        return true;
    }

    // On a screen: the object's title edited in place over its icon, as F2 opens it, with
    // `typed` typed over the title; then the rename done by the command.
    bool ShowRename(const std::string &title, const std::string &typed)
    {
        if (!screen_)
            return true;
        auto record = shell::FindObject(title);
        HWND container = record ? ActivateFolder(session_, record->folder) : 0;
        auto shown = win::host::QueryContainer(container);
        // Stays -1 when the container cannot be queried or holds no such title. The test below
        // checks it first, so the records are not touched in that case.
        LONG index = -1;
        for (std::size_t i = 0; shown && i < shown->records.size(); ++i)
            if (shown->records[i].title == title)
                index = static_cast<LONG>(i);
        if (!Expect(index >= 0 && win::host::SelectRecord(container, index) &&
                        WinSendMsg(container, CM_OPENEDIT,
                                   MPFROMLONG(shown->records[index].id), 0),
                    "the title of " + text::Quoted(title) + " opens for editing"))
            return false;
        std::cout << "\nF2 on " << text::Quoted(title) << " and a new title typed over it.\n";
        // The container is queried again because the first answer was taken before the edit field
        // opened.
        TypeInto(win::host::QueryContainer(container)->editor, typed);
        screen_->Show();
        Picture("rename");
        // The edit is closed before the command runs. The result of this step is the command's
        // exit code, not what was typed into the field.
        WinSendMsg(container, CM_CLOSEEDIT, MPFROMLONG(FALSE), 0);
        return Run({"rename", title, typed});
    }

    // On a screen: the Program page of the object's notebook being typed into.
    bool ShowProgramPage(const std::string &title, const std::string &parameters)
    {
        if (!screen_)
            return true;
        auto [frame, notebook, pages] = OpenNotebook(title);
        auto program = FindTab(pages, "Program");
        if (!Expect(program.has_value(),
                    "the notebook of " + text::Quoted(title) + " shows its \"Program\" page"))
            return false;
        HWND page = TurnToPage(notebook, pages[*program].id);
        // The fields from the top down: the program, its parameters, its directory.
        std::vector<std::pair<LONG, HWND>> fields;
        // Presentation Manager counts y from the bottom up, so sorting by -y puts the highest
        // field first: heights 200, 150 and 100 become -200, -150 and -100.
        for (HWND child : win::host::QueryChildren(page))
            if (auto info = win::host::QueryWindowInfo(child); info->className == WC_ENTRYFIELD)
                fields.emplace_back(-info->y, child);
        std::sort(fields.begin(), fields.end());
        // With exactly three fields, index 1 is the parameters; any other number would make that
        // position meaningless.
        if (!Expect(fields.size() == 3, "the page has its three fields"))
            return false;
        std::cout << "\nThe \"Program\" page of " << text::Quoted(title)
                  << " with parameters being typed.\n";
        WinSetFocus(HWND_DESKTOP, fields[1].second);
        TypeInto(fields[1].second, parameters);
        screen_->Show();
        Picture("program-page");
        WinSendMsg(frame, WM_CLOSE, 0, 0);
        return true;
    }

    // The same command in a new process; its output, relayed as it comes.
    std::optional<std::string> RunProcess(const std::vector<std::string> &words)
    {
        // The global options of this run are repeated ahead of the command's words, so that the
        // new process traces, spies or keeps quiet as this one does.
        std::vector<std::string> shown;
        if (globals_.trace)
            shown.push_back("--trace");
        if (globals_.spy)
            shown.push_back("--spy");
        if (globals_.quiet)
            shown.push_back("--quiet");
        shown.insert(shown.end(), words.begin(), words.end());
        // On the tour's desktop, as the commands before; only that is not shown.
        std::vector<std::string> argv{"wpdesk", "--desktop", directory_};
        argv.insert(argv.end(), shown.begin(), shown.end());
        std::cout << "\n" << CommandText(shown) << "   (a new process)\n";
        // Only the child's standard output comes back through the pipe. Its error output goes
        // straight to the terminal and could overtake text still in our buffer.
        std::cout.flush();
        return Spawn(argv);
    }

    // Leaves a fresh desktop for the next step: no object live, no window open.
    void Reset() { session_.CloseEverything(); }

    // Knows the windows of this process's session only; after RunProcess the child's output has to
    // be searched instead.
    bool FolderOpen() const { return session_.Windows().IsOpen("Programs"); }

    // Returns the condition, so that checks can be chained with commands. One failure keeps
    // failed_ set for good.
    bool Expect(bool condition, const std::string &what)
    {
        std::cout << (condition ? "=> " : "=> NOT AS EXPECTED: ") << what << "\n";
        failed_ = failed_ || !condition;
        return condition;
    }
    bool Failed() const { return failed_; }
    const std::string &Directory() const { return directory_; }

  private:
    // As the keyboard types it: one WM_CHAR for each character of the (ASCII) text.
    static void TypeInto(HWND field, const std::string &text)
    {
        // The first parameter says that a character is present, with repeat count 1 and no scan
        // code; the second carries the character in its low half and no virtual key.
        for (unsigned char c : text)
            WinSendMsg(field, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT(c, 0));
    }

    // Starts this same executable again with `words` as its arguments. Gives its whole standard
    // output when it exits with 0, and nothing when it cannot start, is killed by a signal or
    // exits with another code.
    static std::optional<std::string> Spawn(const std::vector<std::string> &words)
    {
        int fds[2];
        // Both ends close by themselves when the child's program starts. The copy made onto its
        // standard output does not inherit that flag and stays open.
        if (pipe2(fds, O_CLOEXEC) != 0)
            return std::nullopt;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<char *> argv;
        // The pointers borrow from `words`, which lives until the call is over; the list must end
        // in a null.
        for (const std::string &word : words)
            argv.push_back(const_cast<char *>(word.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Our copy of the write end has to go before reading: while it is open, read would never
        // report the end of the output.
        close(fds[1]);
        std::string output;
        char buffer[4096];
        ssize_t n;
        // Reads until the child closes its end. An interrupted read gives -1 with EINTR and is
        // tried again with nothing appended; when the spawn failed there is nothing to read.
        while (rc == 0 &&
               ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0) {
                output.append(buffer, static_cast<std::size_t>(n));
                std::cout.write(buffer, n);
            }
        // Closed before the wait: if reading stopped early on an error, a child still writing gets
        // an error instead of blocking on a full pipe while we wait for it.
        close(fds[0]);
        int status = 0;
        if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            return std::nullopt;
        return output;
    }

    Session &session_;
    const GlobalOptions &globals_;
    screen::TourScreen *screen_;
    std::string directory_;
    int step_ = 0;
    bool failed_ = false;
};

// The script itself. It returns false at the first command or expectation that fails. The order
// matters: Editor's options are ticked before the opens that show them, and F12 is chosen before
// the new processes that rely on it.
bool Tell(Tour &tour)
{
    const std::string closed = "the folder window \"Programs\" closed";
    const std::string stayed = "the folder window \"Programs\" stayed open";
    // Editor's program is touch with the relative name "edited", and RunDemo has made the
    // desktop's directory the current one, so the file appears there.
    std::string marker = tour.Directory() + "/edited";

    std::cout << "A tour of the WPTessik class: a program object that can close the folder\n"
                 "window it is opened from. The desktop for it is new and is removed at the end:\n"
              << tour.Directory() << "\n";
    tour.Step("A new desktop",
              "It has the WPTessik class library registered and two folders. Two program "
              "objects go into \"Programs\".");
    if (!tour.Run({"create", "WPTessik", "Clock", "--in", "Programs", "--setup", "EXENAME=true"}) ||
        !tour.Run({"create", "WPTessik", "Editor", "--in", "Programs", "--setup",
                   "EXENAME=touch;PARAMETERS=edited"}) ||
        !tour.Run({"list"}))
        return false;

    tour.Step("The folder-closing key",
              "Holding the folder-closing key down while an object opens closes the folder "
              "window it is opened from. Until one is chosen, the key is Shift.");
    tour.Reset();
    // On a screen the folder's window is there to look at before the open.
    if (tour.OnScreen() && (!tour.Run({"open", "Programs"}) || !tour.Picture("folder-before-open")))
        return false;
    if (!tour.Run({"open", "Clock", "--hold", "Shift"}) ||
        !tour.Expect(!tour.FolderOpen(), closed) || !tour.Picture("folder-after-open"))
        return false;

    tour.Step("Otherwise the folder stays",
              "With no key held down, or with another one, the folder window stays open.");
    // Closes the windows left by the step before, so that what FolderOpen reports next comes from
    // the open just run.
    tour.Reset();
    if (!tour.Run({"open", "Clock"}) || !tour.Expect(tour.FolderOpen(), stayed))
        return false;
    tour.Reset();
    if (!tour.Run({"open", "Clock", "--hold", "F5"}) || !tour.Expect(tour.FolderOpen(), stayed))
        return false;

    tour.Step("Closing when the settings notebook opens",
              "Each object has two options on page 1 of the \"Folder\" tab of its settings "
              "notebook. With \"opening settings notebook\" ticked, opening the notebook closes "
              "the folder.");
    if (!tour.Run({"settings", "Editor", "--close-on-settings", "on"}))
        return false;
    tour.Reset();
    // No key is held here, so the closing can only come from the option just ticked.
    if (!tour.Run({"open", "Editor", "--view", "settings"}) ||
        !tour.Expect(!tour.FolderOpen(), closed))
        return false;

    tour.Step("Closing when the program starts",
              "With \"executing program\" ticked, starting the object's program closes the "
              "folder. The program is real: it makes a file.");
    if (!tour.Run({"settings", "Editor", "--close-on-run", "on"}))
        return false;
    tour.Reset();
    // The wait matters: the check for the file follows at once, and the program must have made it
    // by then.
    if (!tour.Run({"open", "Editor", "--view", "running", "--wait"}) ||
        !tour.Expect(!tour.FolderOpen(), closed) ||
        !tour.Expect(std::filesystem::exists(marker), "the program made " + marker))
        return false;

    tour.Step("Choosing the key",
              "Page 2 of the \"Folder\" tab chooses the folder-closing key of every WPTessik "
              "object on the desktop, kept in the user profile.");
    tour.Reset();
    // The pages are only shown; it is the settings command that chooses the key, with or without a
    // screen.
    if (!tour.ShowFolderPages("Clock") || !tour.Run({"settings", "Clock", "--key", "F12"}))
        return false;

    tour.Step("The key in a new process",
              "Every open reads the key from the profile afresh, so another wpdesk process "
              "uses F12 now, and Shift no longer closes the folder.");
    auto withF12 = tour.RunProcess({"open", "Clock", "--hold", "F12"});
    if (!withF12 ||
        !tour.Expect(withF12->find("Closed: \"Programs\"") != std::string::npos, closed))
        return false;
    auto withShift = tour.RunProcess({"open", "Clock", "--hold", "Shift"});
    if (!withShift || !tour.Expect(withShift->find("Closed: nothing") != std::string::npos, stayed))
        return false;
    // Without a screen the tour ends here, after seven steps, and counts as complete; the eighth
    // needs one.
    if (!tour.OnScreen())
        return true;

    tour.Step("Typing on the screen",
              "On the screen an object's title is edited in place (F2, or Rename in its menu), "
              "and the fields of its settings pages are typed into; both are checked as the "
              "rename and set commands check them.");
    tour.Reset();
    return tour.ShowRename("Editor", "Text editor") &&
           tour.ShowProgramPage("Clock", " --verbose");
}

} // namespace

// Built on the first call and kept for the life of the process, so the reference stays valid.
// RunDemo looks up "--pictures" by the same spelling.
const CommandSyntax &DemoSyntax()
{
    static const CommandSyntax syntax{
        .name = "demo",
        .options = {{"--pictures", "DIR",
                     "write a PNG picture of the screen at each step into DIR"}},
        .summary = "A narrated tour of the WPTessik class on a temporary desktop.",
        .details = "Every behaviour of the class is shown on a new desktop that is removed "
                   "afterwards. With an X display ($DISPLAY) the tour's windows show on it as "
                   "the tour goes, with a pause after each command.\n\n"
                   "With --pictures, the tour runs on a screen in memory, which needs no X "
                   "server (so that the pictures show the tour's windows alone) and writes a "
                   "picture of the screen into DIR at each step that shows something: "
                   "the folder window before and after an open, the two pages of the "
                   "\"Folder\" tab and the list of keys dropped down."};
    return syntax;
}

// Returns kExitOk only when the whole script ran and no expectation failed. The early returns
// leave the removal of the directory to the exit handler.
int RunDemo(const GlobalOptions &globals, const ParsedCommand &command)
{
    std::string error;
    auto directory = MakeDemoDirectory(error);
    if (!directory)
        return Failure(error);
    // The tour works in its desktop's directory, where its program makes its file: the
    // commands it shows stay short enough to read.
    std::error_code ec;
    // Remembered before the change of directory, both to go back to and to resolve a relative DIR;
    // it is empty when it cannot be read.
    const std::filesystem::path started = std::filesystem::current_path(ec);
    std::filesystem::current_path(*directory, ec);
    // Declared outside the block because the block's end destroys the tour, the screen and then
    // the session, all before the directory under them is removed.
    bool told = false;
    {
        auto session = Session::Open({.directory = *directory,
                                      .wait = globals.wait,
                                      .spy = globals.spy,
                                      .quiet = globals.quiet},
                                     error);
        if (!session)
            return Failure(error);
        std::optional<std::filesystem::path> pictures;
        // Joined to the starting directory because the current one has changed: from /work,
        // "shots" means /work/shots, while an absolute DIR replaces the first part altogether.
        if (auto dir = command.Option("--pictures"))
            pictures = std::filesystem::absolute(started / *dir);
        auto screen = screen::TourScreen::Open(*session, pictures, error);
        // A missing screen is fatal only when pictures were asked for. Otherwise the tour goes on
        // in text, with a notice if there is an error to tell.
        if (!screen && pictures)
            return Failure(error);
        if (!error.empty())
            std::cerr << "wpdesk: the tour is not shown on the screen: " << error << "\n";
        Tour tour(*session, globals, screen.get());
        // Both are needed: a picture that failed inside ShowFolderPages does not stop Tell, but it
        // does set the failed mark.
        told = Tell(tour) && !tour.Failed();
    }
    // The process steps out first, since its current directory would otherwise be the one being
    // deleted.
    if (!started.empty())
        std::filesystem::current_path(started, ec);
    // Done here and not left to the exit handler, so that the closing message is true when it is
    // printed.
    RemoveDemoDirectory();
    if (!told)
        return Failure("the tour did not go as it should; see above");
    std::cout << "\nThat was every behaviour of the class. The temporary desktop is removed.\n";
    return kExitOk;
}

} // namespace desktop
