// wpdesk run as a person uses it: a real wpdesk process on an X server of the test's own, its
// windows found in the server's window tree and read through the display lists its screen writes
// for the test, the person's mouse and keyboard played through XTest.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "desktop_fixture.h"
#include "screen_user.h"

// After GoogleTest, whose names Xlib's macros (None, Bool, Status) would change.
#include <X11/Xlib.h>

namespace wpt {
namespace {

class RunOnScreen : public DesktopTest {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(x_->Ready()) << x_->Error();
        // The program leaves a file behind, so that the test sees it ran, and runs on a moment
        // longer, so that the test sees its icon in use.
        Create("Clock", "EXENAME=sh;PARAMETERS=-c \"touch ran && sleep 0.5\";STARTUPDIR=" + Dir());
    }

    void TearDown() override
    {
        if (!run_)
            return;
        // A failure's picture is taken while the desktop still shows (the server then goes, and
        // run with it); otherwise run ends as a session manager ends it, and cleanly.
        if (HasFailure())
            x_.reset();
        Outcome ended = End();
        if (x_) {
            EXPECT_EQ(ended.exitCode, 0) << ended.err;
        }
    }

    std::string Ran() const { return Dir() + "/ran"; } // made in the startup directory

    void Start(const std::vector<std::string> &options = {})
    {
        std::vector<std::string> args{"--desktop", Dir()};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("run");
        run_ = std::make_unique<WpdeskProcess>(
            args, "",
            std::vector<std::string>{"DISPLAY=" + x_->server->Name(), user_.ListsEnvironment()});
        ASSERT_TRUE(user_.WaitFor([&] { return user_.Window("Desktop") != 0; }))
            << "no desktop window showed";
    }
    // SIGTERM, as a session manager ends the desktop.
    Outcome End(int signal = SIGTERM)
    {
        kill(run_->Pid(), signal);
        Outcome ended = run_->Wait();
        run_.reset();
        return ended;
    }

    void OpenPrograms()
    {
        if (user_.Window("Programs"))
            return;
        ASSERT_TRUE(user_.DoubleClick("Desktop", "Programs"));
        ASSERT_TRUE(user_.WaitFor([&] { return user_.Window("Programs") != 0; }))
            << "the folder's window did not open";
    }

    bool ClockInUse() const
    {
        auto clock = user_.Item(user_.Window("Programs"), ItemKind::Record, "Clock");
        return clock && (clock->state & screen::kInUse);
    }
    // Double-clicks "Clock" in "Programs" with the keys held, and waits until its program has
    // run and, where the folder stays, its icon has looked in use and no longer does; whether
    // "Programs" closed.
    bool OpenClockWith(const std::vector<const char *> &keys)
    {
        std::filesystem::remove(Ran());
        OpenPrograms();
        for (const char *key : keys)
            user_.Key(key, true);
        EXPECT_TRUE(user_.DoubleClick("Programs", "Clock"));
        for (const char *key : keys)
            user_.Key(key, false);
        EXPECT_TRUE(user_.WaitFor([&] { return std::filesystem::exists(Ran()); }))
            << "the program did not run";
        bool closed = false;
        EXPECT_TRUE(user_.WaitFor([&] {
            closed = user_.Window("Programs") == 0;
            return closed || ClockInUse();
        })) << "the folder stayed and its icon did not look in use";
        EXPECT_FALSE(user_.Window("Clock")) << "a window of ours shows for the program";
        if (closed)
            return true;
        EXPECT_TRUE(user_.WaitFor([&] { return !ClockInUse(); }))
            << "the icon looked in use after the program ended";
        return user_.Window("Programs") == 0;
    }

    // Open > Settings from the record's pop-up menu, on the right button; the notebook's window.
    unsigned long OpenSettingsFromMenu(const std::string &folder, const std::string &record)
    {
        EXPECT_TRUE(user_.Click(folder, ItemKind::Record, record, 3));
        unsigned long menu = user_.WaitForWindowShowing(ItemKind::MenuItem, "Open");
        EXPECT_TRUE(menu && user_.Click(menu, *user_.Item(menu, ItemKind::MenuItem, "Open")));
        menu = user_.WaitForWindowShowing(ItemKind::MenuItem, "Settings");
        EXPECT_TRUE(menu && user_.Click(menu, *user_.Item(menu, ItemKind::MenuItem, "Settings")));
        unsigned long notebook = 0;
        EXPECT_TRUE(user_.WaitFor([&] {
            return (notebook = user_.Window(record + " - Settings")) != 0;
        })) << "no settings notebook showed";
        return notebook;
    }
    // Turns to the "Folder" tab and, with `next`, on to its second page.
    void TurnToFolderPage(unsigned long notebook, bool next)
    {
        ASSERT_TRUE(user_.Click(notebook, *user_.Item(notebook, ItemKind::Tab, "Folder")));
        ASSERT_TRUE(user_.WaitFor([&] {
            return user_.Item(notebook, ItemKind::CheckBox, "executing program").has_value();
        }));
        if (!next)
            return;
        std::optional<DisplayItem> arrow;
        for (const DisplayItem &item : user_.Items(notebook))
            if (item.kind == ItemKind::Arrow && item.index == 1)
                arrow = item;
        ASSERT_TRUE(arrow);
        ASSERT_TRUE(user_.Click(notebook, *arrow));
        ASSERT_TRUE(user_.WaitFor([&] {
            for (const DisplayItem &item : user_.Items(notebook))
                if (item.kind == ItemKind::DropDown)
                    return true;
            return false;
        }));
    }

    // Clicks the check box of the page on top and waits until it shows the tick.
    void Tick(unsigned long notebook, const std::string &text)
    {
        ASSERT_TRUE(user_.Click(notebook, *user_.Item(notebook, ItemKind::CheckBox, text)));
        ASSERT_TRUE(user_.WaitFor([&] {
            auto box = user_.Item(notebook, ItemKind::CheckBox, text);
            return box && (box->state & screen::kChecked);
        })) << text
            << " shows no tick";
    }

    // Ticks "executing program" in Clock's notebook, opened from the menu, and leaves it open.
    void ChangeClocksNotebookAndLeaveItOpen()
    {
        OpenPrograms();
        unsigned long notebook = OpenSettingsFromMenu("Programs", "Clock");
        ASSERT_TRUE(notebook);
        TurnToFolderPage(notebook, false);
        Tick(notebook, "executing program");
    }

    std::unique_ptr<X11Session> x_ = std::make_unique<X11Session>();
    ScratchDir lists_;
    ScreenUser user_{*x_, lists_.Path().string()};
    std::unique_ptr<WpdeskProcess> run_;
};

TEST_F(RunOnScreen, TheDesktopShowsTheFoldersAndAFolderWindowItsObjects)
{
    Start();
    unsigned long desktop = user_.Window("Desktop");
    auto programs = user_.Item(desktop, ItemKind::Record, "Programs");
    ASSERT_TRUE(programs) << "the desktop window shows no folder \"Programs\"";
    EXPECT_EQ(programs->text2, "folder");
    // The icon is drawn, once the window is painted: its middle is not the colour of the
    // container's empty corner.
    auto container = user_.Item(desktop, ItemKind::Container, "");
    ASSERT_TRUE(container);
    const screen::Rect &cell = programs->rect, &all = container->rect;
    EXPECT_TRUE(user_.WaitFor([&] {
        return x_->Pixel(desktop, cell.x + cell.cx / 2, cell.y + cell.cy / 3) !=
               x_->Pixel(desktop, all.x + all.cx - 4, all.y + all.cy - 4);
    })) << "the icon is not drawn";
    OpenPrograms();
    auto clock = user_.Item(user_.Window("Programs"), ItemKind::Record, "Clock");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->text2, "program");
    // An object another process makes shows in the window that is open.
    ASSERT_EQ(Run({"create", "WPTessik", "Calendar", "--in", "Programs"}).exitCode, 0);
    EXPECT_TRUE(user_.WaitFor([&] {
        return user_.Item(user_.Window("Programs"), ItemKind::Record, "Calendar").has_value();
    })) << "the folder window shows what the store held before";
}

TEST_F(RunOnScreen, ObjectsMadeInAShellThatStaysOpenShowWhileItIsOpen)
{
    Start();
    OpenPrograms();
    // The shell's commits reach only the write-ahead log while it has the desktop open.
    WpdeskProcess shell({"--desktop", Dir(), "shell"});
    for (const char *title : {"Calendar", "Diary", "Almanac"}) {
        ASSERT_TRUE(shell.Send("create WPTessik " + std::string(title) + " --in Programs\n"));
        ASSERT_TRUE(shell.ReadOutputUntil("Created \"" + std::string(title) + "\""));
        EXPECT_TRUE(user_.WaitFor([&] {
            return user_.Item(user_.Window("Programs"), ItemKind::Record, title).has_value();
        })) << title
            << " does not show while the shell is open";
    }
    ASSERT_TRUE(shell.Send("exit\n"));
    EXPECT_EQ(shell.Wait().exitCode, 0);
}

TEST_F(RunOnScreen, HoldingShiftDuringADoubleClickClosesTheFolderAndTheProgramRuns)
{
    Start();
    const struct {
        const char *name;
        std::vector<const char *> keys;
        bool closes;
    } cases[] = {
        {"no key", {}, false},
        {"left Shift", {"Shift_L"}, true},
        {"right Shift", {"Shift_R"}, true},
        {"F12, not the key", {"F12"}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OpenClockWith(c.keys), c.closes) << c.name;
}

TEST_F(RunOnScreen, AProgramNotFoundIsToldInABoxDismissedWithEnterAndTheFolderStays)
{
    Create("Nowhere", "EXENAME=no-such-program-anywhere");
    Start();
    OpenPrograms();
    user_.Key("Shift_L", true);
    EXPECT_TRUE(user_.DoubleClick("Programs", "Nowhere"));
    user_.Key("Shift_L", false);
    unsigned long box = 0;
    ASSERT_TRUE(user_.WaitFor([&] { return (box = user_.Window("wpdesk")) != 0; }))
        << "no message box showed";
    std::string said;
    for (const DisplayItem &item : user_.Items(box))
        if (item.kind == ItemKind::Static)
            said += item.text + " ";
    EXPECT_TRUE(Contains(said, "\"Nowhere\" opened no view")) << said;
    EXPECT_TRUE(Contains(said, "program not found")) << said;
    EXPECT_TRUE(user_.Item(box, ItemKind::Button, "OK"));
    EXPECT_TRUE(user_.Window("Programs")) << "the folder closed and nothing opened";

    user_.Key("Return", true);
    user_.Key("Return", false);
    EXPECT_TRUE(user_.WaitFor([&] { return user_.Window("wpdesk") == 0; }))
        << "Enter did not dismiss the box";
    EXPECT_TRUE(user_.Window("Programs"));
}

TEST_F(RunOnScreen, F12PickedInTheListWithTheMouseIsTheKeyFromThenOn)
{
    Start();
    OpenPrograms();
    unsigned long notebook = OpenSettingsFromMenu("Programs", "Clock");
    ASSERT_TRUE(notebook);
    TurnToFolderPage(notebook, true);
    std::optional<DisplayItem> box;
    for (const DisplayItem &item : user_.Items(notebook))
        if (item.kind == ItemKind::DropDown)
            box = item;
    ASSERT_TRUE(user_.Click(notebook, *box));
    unsigned long list = user_.WaitForWindowShowing(ItemKind::ListItem, "F12");
    ASSERT_TRUE(list) << "the list did not drop down";
    ASSERT_TRUE(user_.Click(list, *user_.Item(list, ItemKind::ListItem, "F12")));
    EXPECT_TRUE(user_.WaitFor([&] { return KeyEntry() == Bytes(0x2B); }))
        << "the profile does not hold F12";
    user_.Close(notebook);
    ASSERT_TRUE(user_.WaitFor([&] { return user_.Window("Clock - Settings") == 0; }));

    EXPECT_TRUE(OpenClockWith({"F12"})) << "F12 held";
    EXPECT_FALSE(OpenClockWith({"Shift_L"})) << "Shift held";
}

TEST_F(RunOnScreen, TickedOpeningSettingsNotebookClosesTheFolderWhenSettingsOpensFromTheMenu)
{
    Start();
    OpenPrograms();
    unsigned long notebook = OpenSettingsFromMenu("Programs", "Clock");
    ASSERT_TRUE(notebook);
    ASSERT_TRUE(user_.Window("Programs")) << "nothing is ticked yet";
    TurnToFolderPage(notebook, false);
    Tick(notebook, "opening settings notebook");
    user_.Close(notebook);
    // Closing the notebook saved the object.
    EXPECT_TRUE(user_.WaitFor([&] { return StoredFlags("Clock") == Bytes(1); }));

    OpenPrograms();
    EXPECT_TRUE(OpenSettingsFromMenu("Programs", "Clock"));
    EXPECT_TRUE(user_.WaitFor([&] { return user_.Window("Programs") == 0; }))
        << "the folder stayed open";
}

TEST_F(RunOnScreen, TheMenuComesOnShiftF10AsOnTheRightButton)
{
    Start();
    OpenPrograms();
    ASSERT_TRUE(user_.Click("Programs", ItemKind::Record, "Clock")); // selects it
    ASSERT_TRUE(user_.WaitFor([&] {
        auto clock = user_.Item(user_.Window("Programs"), ItemKind::Record, "Clock");
        return clock && (clock->state & screen::kSelected);
    }));
    user_.Key("Shift_L", true);
    user_.Key("F10", true);
    user_.Key("F10", false);
    user_.Key("Shift_L", false);
    unsigned long menu = user_.WaitForWindowShowing(ItemKind::MenuItem, "Open");
    ASSERT_TRUE(menu) << "no pop-up menu showed";
    ASSERT_TRUE(user_.Click(menu, *user_.Item(menu, ItemKind::MenuItem, "Open")));
    EXPECT_TRUE(user_.WaitForWindowShowing(ItemKind::MenuItem, "Program"))
        << "Open offers no Program";
}

// The empty space of a window, where no record lies: its container's bottom right corner.
std::optional<DisplayItem> EmptySpace(const ScreenUser &user, unsigned long window)
{
    for (const DisplayItem &item : user.Items(window))
        if (item.kind == ItemKind::Container) {
            DisplayItem corner = item;
            corner.rect = {item.rect.x + item.rect.cx - 12, item.rect.y + item.rect.cy - 12, 8, 8};
            return corner;
        }
    return std::nullopt;
}

// The right button on the desktop's empty space makes a new program object, whose title the real
// keyboard types; the real Delete key asks about it, and the real Enter deletes it.
TEST_F(RunOnScreen,
       TheDesktopsEmptySpaceMakesANewObjectNamedAsTypedWhichTheDeleteKeyDeletesAfterAsking)
{
    Start();
    unsigned long desktop = user_.Window("Desktop");
    auto space = EmptySpace(user_, desktop);
    ASSERT_TRUE(space);
    ASSERT_TRUE(user_.Click(desktop, *space, 3));
    unsigned long menu = user_.WaitForWindowShowing(ItemKind::MenuItem, "New program");
    ASSERT_TRUE(menu) << "no menu for the empty space";
    ASSERT_TRUE(user_.Click(menu, *user_.Item(menu, ItemKind::MenuItem, "New program")));
    ASSERT_TRUE(user_.WaitFor([&] {
        auto made = user_.Item(desktop, ItemKind::Record, "New program");
        return made && (made->state & screen::kSelected);
    })) << "the new object does not show selected";
    EXPECT_TRUE(StoredFlags("New program"));

    // Its title is ready to be typed over, on the real keyboard.
    ASSERT_TRUE(user_.WaitForWindowShowing(ItemKind::EntryField, "New program"))
        << "the new title is not open to be typed";
    for (const char *key : {"t", "i", "m", "e", "r", "Return"}) {
        user_.Key(key, true);
        user_.Key(key, false);
    }
    ASSERT_TRUE(user_.WaitFor([&] {
        return user_.Item(desktop, ItemKind::Record, "timer").has_value();
    })) << "the typed title was not given";
    EXPECT_TRUE(StoredFlags("timer"));

    user_.Key("Delete", true);
    user_.Key("Delete", false);
    ASSERT_TRUE(user_.WaitForWindowShowing(ItemKind::Button, "Yes")) << "nothing asks";
    EXPECT_TRUE(StoredFlags("timer")) << "deleted before the answer";
    user_.Key("Return", true);
    user_.Key("Return", false);
    EXPECT_TRUE(user_.WaitFor([&] { return !user_.Item(desktop, ItemKind::Record, "timer"); }))
        << "the icon stayed";
    EXPECT_FALSE(StoredFlags("timer"));
}

// Shift+F10 on a real keyboard with nothing selected asks for the folder's own menu; a submenu
// opens where the real pointer rests.
TEST_F(RunOnScreen, ShiftF10WithNothingSelectedAndARestingPointerOpenTheirMenus)
{
    Start();
    OpenPrograms();
    unsigned long programs = user_.Window("Programs");
    ASSERT_TRUE(user_.Click(programs, *EmptySpace(user_, programs))); // nothing selected
    user_.Key("Shift_L", true);
    user_.Key("F10", true);
    user_.Key("F10", false);
    user_.Key("Shift_L", false);
    unsigned long menu = user_.WaitForWindowShowing(ItemKind::MenuItem, "New folder");
    ASSERT_TRUE(menu) << "no menu for the folder";
    user_.Key("Escape", true);
    user_.Key("Escape", false);
    ASSERT_TRUE(user_.WaitFor([&] { return !user_.Item(menu, ItemKind::MenuItem, "New folder"); }));

    ASSERT_TRUE(user_.Click("Programs", ItemKind::Record, "Clock", 3));
    menu = user_.WaitForWindowShowing(ItemKind::MenuItem, "Open");
    ASSERT_TRUE(menu);
    user_.PointAt(menu, *user_.Item(menu, ItemKind::MenuItem, "Open"));
    EXPECT_TRUE(user_.WaitForWindowShowing(ItemKind::MenuItem, "Settings"))
        << "the submenu did not open under the resting pointer";
}

TEST_F(RunOnScreen, F12AutoRepeatingDoesNotChangeTheResult)
{
    ASSERT_EQ(Run({"key", "F12"}).exitCode, 0);
    Start();
    // The key's presses repeat while it is held, as the keyboard repeats them.
    EXPECT_TRUE(OpenClockWith({"F12", "F12", "F12"})) << "F12 held and repeating";
    EXPECT_FALSE(OpenClockWith({})) << "after F12 is released";
    EXPECT_TRUE(OpenClockWith({"F12", "F12"})) << "F12 held again";
}

TEST_F(RunOnScreen, AOneShotSettingsWhileRunIsUpIsSeenByTheNextOpen)
{
    Start();
    EXPECT_FALSE(OpenClockWith({}));
    Outcome settings = Run({"settings", "Clock", "--close-on-run", "on"});
    ASSERT_EQ(settings.exitCode, 0) << settings.err;
    EXPECT_TRUE(OpenClockWith({}));
}

TEST_F(RunOnScreen, SigtermClosesTheWindowsAndSavesTheOpenNotebook)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(ChangeClocksNotebookAndLeaveItOpen());
    Outcome ended = End();
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(StoredFlags("Clock"), Bytes(2)) << "the notebook's change was lost";
    EXPECT_FALSE(user_.Window("Desktop"));
    // The write lock is free: a command that writes does not wait.
    EXPECT_EQ(Run({"--wait", "0", "key", "F5"}).exitCode, 0);
}

TEST_F(RunOnScreen, TheDesktopWindowDestroyedFromOutsideEndsRunAsSigtermDoes)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(ChangeClocksNotebookAndLeaveItOpen());
    // Another client (a session's clean-up, xkill's kin) destroys the desktop's window.
    XDestroyWindow(x_->user, user_.Window("Desktop"));
    XSync(x_->user, False);
    Outcome ended = run_->Wait();
    run_.reset();
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(StoredFlags("Clock"), Bytes(2)) << "the notebook's change was lost";
    EXPECT_FALSE(user_.Window("Clock - Settings")) << "the notebook closed with run";
}

TEST_F(RunOnScreen, AnOpenNotebookIsSavedAtSighupAndAChangeThatCannotBeIsNamedAndFailsRun)
{
    std::optional<std::string> before = StoredFlags("Clock");
    int lockFd = -1;
    const struct {
        const char *name;
        int signal;
        std::function<void()> inTheWay; // after the change, before the signal
        bool saved;
        std::optional<std::string> stored;
    } cases[] = {
        {"the terminal closed", SIGHUP, [] {}, true, Bytes(2)},
        {"the desktop busy past --wait", SIGTERM,
         [&] {
             lockFd = open((Dir() + "/desktop.lock").c_str(), O_RDWR | O_CLOEXEC);
             ASSERT_EQ(flock(lockFd, LOCK_EX), 0);
         },
         false, before},
        {"the object deleted meanwhile", SIGHUP,
         [&] {
             ASSERT_EQ(Run({"delete", "Clock"}).exitCode, 0);
         },
         false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Start({"--wait", "0"});
        ASSERT_NO_FATAL_FAILURE(ChangeClocksNotebookAndLeaveItOpen());
        ASSERT_NO_FATAL_FAILURE(c.inTheWay());
        Outcome ended = End(c.signal);
        if (lockFd >= 0)
            close(std::exchange(lockFd, -1));
        EXPECT_FALSE(user_.Window("Desktop"));
        EXPECT_EQ(StoredFlags("Clock"), c.stored);
        if (c.saved) {
            EXPECT_EQ(ended.exitCode, 0) << ended.err;
            // Back as it was for the next case.
            ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "off"}).exitCode, 0);
        } else {
            EXPECT_EQ(ended.exitCode, 1);
            EXPECT_TRUE(Contains(ended.err, "wpdesk: not saved: the changes to \"Clock\"\n"))
                << ended.err;
        }
    }
}

// A save that waits for the write lock waits off the event loop: the notebook says it is not
// saved yet, and the screen answers meanwhile.
TEST_F(RunOnScreen, TheScreenAnswersWhileANotebooksSaveWaitsForABusyDesktop)
{
    Start({"--wait", "60"});
    ASSERT_NO_FATAL_FAILURE(ChangeClocksNotebookAndLeaveItOpen());
    int lockFd = open((Dir() + "/desktop.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);
    user_.Close(user_.Window("Clock - Settings"));
    EXPECT_TRUE(user_.WaitFor([&] {
        return user_.Window("Clock - Settings (not saved yet: the desktop is busy)") != 0;
    })) << "the notebook does not say that it waits";
    // The folder window's title bar shows beside the notebook, which lies over the rest of it.
    unsigned long programs = user_.Window("Programs");
    auto bar = user_.Item(programs, ItemKind::TitleBar, "Programs");
    ASSERT_TRUE(bar);
    ASSERT_FALSE(bar->state & screen::kActive);
    bar->rect.cx = 8;
    ASSERT_TRUE(user_.Click(programs, *bar));
    EXPECT_TRUE(user_.WaitFor([&] {
        auto now = user_.Item(programs, ItemKind::TitleBar, "Programs");
        return now && (now->state & screen::kActive);
    })) << "the screen does not answer";
    close(lockFd);
    EXPECT_TRUE(user_.WaitFor([&] { return StoredFlags("Clock") == Bytes(2); }));
    EXPECT_TRUE(user_.WaitFor([&] {
        return !user_.WindowShowing([](const DisplayItem &item) {
            return item.kind == ItemKind::TitleBar && item.text.starts_with("Clock - Settings");
        });
    })) << "the notebook stayed open";
}

TEST_F(RunOnScreen, WhenTheXServerGoesRunEndsWithOneLineAndTheOpenNotebookIsSaved)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(ChangeClocksNotebookAndLeaveItOpen());
    x_.reset(); // the X server is killed
    Outcome ended = run_->Wait();
    run_.reset();
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_EQ(ended.err, "wpdesk: the connection to the X display was lost\n");
    EXPECT_EQ(StoredFlags("Clock"), Bytes(2)) << "the notebook's change was lost";
    EXPECT_EQ(Run({"--wait", "0", "key", "F5"}).exitCode, 0) << "the write lock is free";
}

TEST_F(RunOnScreen, WithoutADisplayRunEndsAtOnceWithOneLine)
{
    Outcome run = RunWpdesk({"--desktop", Dir(), "run"}, "", {"DISPLAY="});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "wpdesk: no X display to run on: DISPLAY is not set\n");
}

TEST_F(RunOnScreen, ASecondRunOnTheDesktopNamesTheFirstAndEndsWhileTheFirstShowsOn)
{
    Start();
    Outcome second = RunWpdesk({"--desktop", Dir(), "run"}, "",
                               {"DISPLAY=" + x_->server->Name(), user_.ListsEnvironment()});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, "wpdesk: the desktop " + Dir() +
                              " is shown already by wpdesk run (process " +
                              std::to_string(run_->Pid()) + ")\n");
    OpenPrograms();
    // Once the first has ended, however it ended, the desktop can be shown again.
    End(SIGKILL);
    ASSERT_TRUE(user_.WaitFor([&] { return user_.Window("Desktop") == 0; }));
    Start();
}

// Where the person left the folder windows, and which were open, is where the next run shows
// them; a folder window opens beside the icon it came from.
TEST_F(RunOnScreen, FolderWindowsOpenAgainWhereAndAsTheyWereLeftWhenRunEnded)
{
    ASSERT_EQ(Run({"folder", "Letters"}).exitCode, 0);
    Start();
    unsigned long desktop = user_.Window("Desktop");
    std::optional<DisplayItem> icon;
    ASSERT_TRUE(user_.WaitFor(
        [&] { return (icon = user_.Item(desktop, ItemKind::Record, "Programs")).has_value(); }));
    OpenPrograms();
    screen::Rect opened = user_.Placed(user_.Window("Programs"));
    EXPECT_GE(opened.x, icon->rect.x + icon->rect.cx) << "the window covers its icon";

    ASSERT_TRUE(user_.DragTitle("Programs", 150, 90));
    screen::Rect moved = {opened.x + 150, opened.y + 90, opened.cx, opened.cy};
    ASSERT_TRUE(user_.WaitFor([&] { return user_.Placed(user_.Window("Programs")) == moved; }))
        << "the drag did not move the window";
    ASSERT_TRUE(user_.DoubleClick("Desktop", "Letters"));
    unsigned long letters = 0;
    ASSERT_TRUE(user_.WaitFor([&] { return (letters = user_.Window("Letters")) != 0; }));
    screen::Rect lettersAt = user_.Placed(letters);
    Outcome ended = End();
    ASSERT_EQ(ended.exitCode, 0) << ended.err;

    Start();
    unsigned long programs = 0;
    ASSERT_TRUE(user_.WaitFor([&] {
        return (programs = user_.Window("Programs")) && (letters = user_.Window("Letters"));
    })) << "the windows open when run ended did not open again";
    EXPECT_EQ(user_.Placed(programs), moved);
    EXPECT_EQ(user_.Placed(letters), lettersAt);
    EXPECT_EQ(user_.WindowShowing(
                  [](const DisplayItem &item) { return item.kind == ItemKind::TitleBar; }),
              letters)
        << "Letters was on top";

    // Moved again, and the desktop is busy past --wait as run ends: the place is named, not
    // lost silently, and what was stored stays.
    std::optional<std::string> stored = PlaceEntry("Letters");
    End();
    Start({"--wait", "0"});
    ASSERT_TRUE(user_.DragTitle("Letters", -40, 30)); // on top
    lettersAt = {lettersAt.x - 40, lettersAt.y + 30, lettersAt.cx, lettersAt.cy};
    ASSERT_TRUE(user_.WaitFor([&] { return user_.Placed(user_.Window("Letters")) == lettersAt; }));
    int lockFd = open((Dir() + "/desktop.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);
    ended = End();
    close(lockFd);
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_TRUE(Contains(ended.err, "wpdesk: not saved: where the window of \"Letters\" was\n"))
        << ended.err;
    EXPECT_EQ(PlaceEntry("Letters"), stored);
}

TEST_F(RunOnScreen, AnIconDraggedWithTheMouseIntoAnotherFoldersWindowMovesItsObjectThere)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(user_.DoubleClick("Desktop", "Programs"));
    ASSERT_TRUE(user_.WaitFor([&] { return user_.Window("Programs") != 0; }));
    ASSERT_TRUE(user_.DragRecord("Programs", "Clock", "Desktop", ""));
    ASSERT_TRUE(user_.WaitFor([&] {
        unsigned long desktop = user_.Window("Desktop"), programs = user_.Window("Programs");
        return desktop && programs && user_.Item(desktop, ItemKind::Record, "Clock") &&
               !user_.Item(programs, ItemKind::Record, "Clock");
    })) << "the icon did not move to the desktop";
    Outcome listed = Run({"list", "Desktop"});
    EXPECT_TRUE(Contains(listed.out, "Clock")) << listed.out;
}

TEST_F(RunOnScreen, StartsOnADesktopOfAThousandObjects)
{
    // Copies of "Clock", stored as wpdesk stores it.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    const char *copies = "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE "
                         "i < 1000) "
                         "INSERT INTO objects (id, class, title, folder) SELECT o.id + n.i - 1, "
                         "o.class, 'Object ' || n.i, o.folder FROM n, objects o "
                         "WHERE o.title = 'Clock';"
                         "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE "
                         "i < 1000) "
                         "INSERT INTO object_state (object, class, key, value) SELECT s.object + "
                         "n.i - 1, s.class, s.key, s.value FROM n, object_state s JOIN objects o "
                         "ON s.object = o.id WHERE o.title = 'Clock';";
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, copies, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
    Start();
    OpenPrograms();
    EXPECT_TRUE(user_.Item(user_.Window("Programs"), ItemKind::Record, "Clock"));
    EXPECT_TRUE(OpenClockWith({"Shift_L"}));
}

} // namespace
} // namespace wpt
