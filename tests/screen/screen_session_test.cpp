// The screen session as a display driver reaches it: records opened and menus asked for through
// the window system's host API, on a desktop that wpdesk processes made and change meanwhile.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "folder_places.h"
#include "screen_session_fixture.h"
#include "wptessik_access.h"

namespace wpt {
namespace {

TEST_F(ScreenSessionTest, TheDesktopWindowShowsTheFoldersAFolderWindowItsObjectsAsTheStoreHoldsThem)
{
    using Shown = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Records("Desktop"), (Shown{{"Programs", "folder"}, {"Note", "program"}}));
    OpenPrograms();
    EXPECT_EQ(Records("Programs"), (Shown{{"Clock", "program"}, {"Sleeper", "program"}}));
    // What other processes change meanwhile shows as soon as they have written it.
    ASSERT_EQ(Run({"folder", "Games"}).exitCode, 0);
    ASSERT_EQ(Run({"delete", "Sleeper"}).exitCode, 0);
    EXPECT_TRUE(SettleUntil([&] {
        return Records("Desktop") ==
                   Shown{{"Programs", "folder"}, {"Games", "folder"}, {"Note", "program"}} &&
               Records("Programs") == Shown{{"Clock", "program"}};
    })) << "the windows show what the store held before";
}

TEST_F(ScreenSessionTest, AFolderWindowHiddenFromOutsideShowsAgainWhenItsFolderIsOpened)
{
    OpenPrograms();
    HWND frame = Frame("Programs");
    // As a screen tells the model of a window a window manager iconified.
    ASSERT_TRUE(WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_HIDE));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, Frame("Desktop")));
    DoubleClick("Desktop", "Programs");
    SWP place{};
    ASSERT_TRUE(WinQueryWindowPos(frame, &place)) << "the same window, not a new one";
    EXPECT_FALSE(place.fl & SWP_HIDE);
    EXPECT_EQ(win::host::QueryActive(), frame);
}

TEST_F(ScreenSessionTest, ShiftHeldDuringADoubleClickClosesTheFolderAndRunsTheProgram)
{
    struct Case {
        const char *name;
        std::optional<LONG> key;
        bool closes;
    } cases[] = {
        {"no key", std::nullopt, false}, {"Shift", VK_SHIFT, true}, {"F12", VK_F12, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenPrograms();
        if (c.key)
            win::host::PressKey(*c.key);
        DoubleClick("Programs", "Clock");
        if (c.key)
            win::host::ReleaseKey(*c.key);
        EXPECT_EQ(Frame("Programs") == 0, c.closes);
        HWND view = Frame("Clock");
        ASSERT_TRUE(view) << "the program's running view did not open";
        EXPECT_TRUE(shell::ProcessOfView(view));
        EXPECT_FALSE(win::host::QueryWindowInfo(view)->style & WS_VISIBLE)
            << "a window of ours shows for the program";
        EXPECT_EQ(win::host::QueryActive(), c.closes ? Frame("Desktop") : Frame("Programs"));
        // The view goes with its program.
        EXPECT_TRUE(SettleUntil([&] { return !WinIsWindow(0, view); }));
    }
}

TEST_F(ScreenSessionTest, WhileAProgramRunsItsIconLooksInUseInTheWindowsThatShowIt)
{
    OpenPrograms();
    DoubleClick("Programs", "Sleeper");
    HWND view = Frame("Sleeper");
    pid_t pid = shell::ProcessOfView(view);
    ASSERT_NE(pid, 0) << "the program did not start";
    EXPECT_TRUE(InUse("Programs", "Sleeper"));
    EXPECT_FALSE(InUse("Programs", "Clock"));
    // Filled again, because another process changed the folder, or opened anew.
    Create("Almanac");
    ASSERT_TRUE(SettleUntil([&] { return Records("Programs").size() == 3; }));
    EXPECT_TRUE(InUse("Programs", "Sleeper")) << "after the folder was filled again";
    WinSendMsg(Frame("Programs"), WM_CLOSE, 0, 0);
    OpenPrograms();
    EXPECT_TRUE(InUse("Programs", "Sleeper")) << "in a window opened again";
    // Run twice, it is in use until both have ended.
    DoubleClick("Programs", "Sleeper");
    ASSERT_EQ(CountViews("Sleeper"), 2);
    kill(pid, SIGTERM);
    ASSERT_TRUE(SettleUntil([&] { return !WinIsWindow(0, view); }));
    EXPECT_TRUE(InUse("Programs", "Sleeper")) << "while the second still runs";
    for (HWND frame : win::host::QueryChildren(HWND_DESKTOP))
        if (pid_t other = shell::ProcessOfView(frame))
            kill(other, SIGTERM);
    EXPECT_TRUE(SettleUntil([&] { return !InUse("Programs", "Sleeper"); }));
    EXPECT_EQ(CountViews("Sleeper"), 0);
}

TEST_F(ScreenSessionTest, AProgramThatCannotStartIsToldInABoxAndTheFolderStaysWithTheKeyHeld)
{
    Create("Nowhere", "EXENAME=no-such-program-anywhere");
    Create("Nameless", "");
    const struct {
        const char *name;
        const char *object;
        std::optional<LONG> key;
        const char *why;
    } cases[] = {
        {"program not found", "Nowhere", std::nullopt, "program not found"},
        {"program not found, Shift held", "Nowhere", VK_SHIFT, "program not found"},
        {"no program, Shift held", "Nameless", VK_SHIFT, "the object names no program"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenPrograms();
        testing::internal::CaptureStderr();
        if (c.key)
            win::host::PressKey(*c.key);
        DoubleClick("Programs", c.object);
        if (c.key)
            win::host::ReleaseKey(*c.key);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Contains(err, "opened no view")) << err;
        EXPECT_TRUE(Contains(err, c.why)) << err;
        EXPECT_TRUE(Frame("Programs")) << "the folder closed and nothing opened";
        auto [box, text] = Box();
        ASSERT_TRUE(box) << "nothing on the screen says so";
        EXPECT_EQ("wpdesk: " + text + "\n", err);
        EXPECT_EQ(win::host::QueryWindowInfo(box)->owner, Frame("Programs"));
        EXPECT_EQ(win::host::QueryActive(), box);
        ASSERT_TRUE(win::host::Click(win::host::QueryMessageBox(box)->button));
        EXPECT_FALSE(WinIsWindow(0, box));
        EXPECT_EQ(win::host::QueryActive(), Frame("Programs"));
    }
    // A program that starts still closes the folder.
    win::host::PressKey(VK_SHIFT);
    DoubleClick("Programs", "Clock");
    win::host::ReleaseKey(VK_SHIFT);
    EXPECT_FALSE(Frame("Programs"));
}

TEST_F(ScreenSessionTest, TheMenuOpensSettingsAndTheNotebookSavesWhatTheUserChangedOnClosing)
{
    OpenPrograms();
    HWND frame = 0;
    ASSERT_NO_FATAL_FAILURE(frame = TickCloseOnRun("Programs", "Clock"));
    // Meanwhile another process ticks the other option of the same object.
    Outcome other = Run({"settings", "Clock", "--close-on-settings", "on"});
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(StoredFlags("Clock"), Bytes(1));
    WinSendMsg(frame, WM_CLOSE, 0, 0);
    screen_->Settle();
    EXPECT_EQ(StoredFlags("Clock"), Bytes(3)) << "both changes are kept";

    // Both options on: Open > Settings closes the folder, Open > Program too.
    for (USHORT command : {desktop::screen::kOpenSettings, desktop::screen::kOpenProgram}) {
        SCOPED_TRACE(command);
        OpenPrograms();
        Pick("Programs", "Clock", command);
        EXPECT_FALSE(Frame("Programs"));
        screen_->Settle();
    }
}

// What the user types on the General and Program pages is saved as the notebook closes, over
// what another process changed meanwhile in the fields the user left alone.
TEST_F(ScreenSessionTest, TheTitleAndProgramTypedInTheNotebookAreSavedWhenItCloses)
{
    OpenPrograms();
    Pick("Programs", "Clock", desktop::screen::kOpenSettings);
    HWND frame = win::host::QueryActive();
    std::vector<HWND> title = Fields(frame, "General");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(TextOf(title[0]), "Clock");
    TypeOver(title[0], "Wall clock");
    std::vector<HWND> program = Fields(frame, "Program");
    ASSERT_EQ(program.size(), 3u);
    EXPECT_EQ(TextOf(program[0]), "true");
    TypeOver(program[0], "sleep");
    TypeOver(program[2], "/tmp");
    ASSERT_EQ(Run({"set", "Clock", "--setup", "PARAMETERS=5"}).exitCode, 0);

    WinSendMsg(frame, WM_CLOSE, 0, 0);
    screen_->Settle();
    EXPECT_FALSE(WinIsWindow(0, frame));
    EXPECT_EQ(Box().first, 0u) << Box().second;
    Outcome list = Run({"list"});
    EXPECT_TRUE(Contains(list.out, "\"Wall clock\"")) << list.out;
    EXPECT_TRUE(Contains(list.out, "sleep 5 (in /tmp)")) << "the other process's parameters stay\n"
                                                         << list.out;
    EXPECT_FALSE(Contains(list.out, "\"Clock\"")) << list.out;
}

// What `rename` and `set` refuse is refused here too: the notebook stays open with what was
// typed, a message box says why, and nothing is stored until the user puts it right.
TEST_F(ScreenSessionTest, ARefusedTitleOrProgramKeepsTheNotebookOpenWithWhatWasTyped)
{
    const struct {
        const char *name;
        const char *tab;
        std::size_t field;
        const char *typed;
        const char *says;
    } cases[] = {
        {"another object's title", "General", 0, "Sleeper", "an object \"Sleeper\" exists already"},
        {"a folder's name", "General", 0, "Programs", "a folder \"Programs\" exists already"},
        {"a blank title", "General", 0, "   ", "a title cannot be blank"},
        {"no program", "Program", 0, "", "EXENAME needs the name of a program"},
        {"a ';' in the parameters", "Program", 1, "a;b", "a value cannot hold ';'"},
        {"an open quote", "Program", 1, "\"a b", "a double quote is not closed"},
    };
    OpenPrograms();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Pick("Programs", "Clock", desktop::screen::kOpenSettings);
        HWND frame = win::host::QueryActive();
        ASSERT_TRUE(desktop::NotebookOf(frame));
        HWND field = Fields(frame, c.tab).at(c.field);
        TypeOver(field, c.typed);
        WinSendMsg(frame, WM_CLOSE, 0, 0);
        testing::internal::CaptureStderr();
        screen_->Settle();
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(WinIsWindow(0, frame)) << "the notebook closed";
        EXPECT_EQ(TextOf(field), c.typed);
        auto [box, says] = Box();
        EXPECT_TRUE(Contains(says, c.says)) << says;
        EXPECT_EQ(win::host::QueryWindowInfo(box)->owner, frame) << "the box is about the notebook";
        WinSendMsg(box, WM_CLOSE, 0, 0);
        // Put right, it closes and saves.
        TypeOver(field, c.field == 0 && std::string(c.tab) == "General" ? "Clock" : "");
        if (std::string(c.tab) == "Program")
            TypeOver(Fields(frame, "Program").at(0), "true");
        WinSendMsg(frame, WM_CLOSE, 0, 0);
        screen_->Settle();
        EXPECT_FALSE(WinIsWindow(0, frame));
        EXPECT_EQ(Box().first, 0u) << Box().second;
        Outcome list = Run({"list"});
        EXPECT_TRUE(Contains(list.out, "\"Clock\"")) << list.out;
    }
}

// Rename in the menu edits the title in place; what is kept is checked and stored as `rename`
// does, over what another process changed in the object meanwhile.
TEST_F(ScreenSessionTest, RenameInTheMenuEditsTheTitleInPlaceAndStoresItAsRenameDoes)
{
    OpenPrograms();
    HWND container = Container("Programs");
    auto rename = [&](const std::string &title, const std::string &typed) {
        Pick("Programs", title, desktop::screen::kRename);
        HWND editor = win::host::QueryContainer(container)->editor;
        ASSERT_NE(editor, 0u) << "no field opened over " << title;
        EXPECT_EQ(win::host::QueryFocusWindow(), editor);
        TypeOver(editor, typed);
        // Enter, as the screen hands it on.
        WinSendMsg(container, CM_CLOSEEDIT, MPFROMLONG(TRUE), 0);
        screen_->Settle();
    };
    ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "on"}).exitCode, 0);
    ASSERT_NO_FATAL_FAILURE(rename("Clock", "Wall clock"));
    EXPECT_EQ(Box().first, 0u) << Box().second;
    EXPECT_EQ(Records("Programs").front().first, "Wall clock") << "the window shows it at once";
    EXPECT_EQ(StoredFlags("Wall clock"), Bytes(2)) << "the other process's change is kept";

    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(rename("Wall clock", "Sleeper"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(Box().second, "cannot rename \"Wall clock\": an object \"Sleeper\" "
                                       "exists already"))
        << Box().second;
    EXPECT_TRUE(Contains(err, "an object \"Sleeper\" exists already")) << err;
    EXPECT_TRUE(Contains(Run({"list"}).out, "\"Wall clock\""));
}

TEST_F(ScreenSessionTest, AChangeAnotherProcessMakesIsSeenByTheNextOpenOfALiveObject)
{
    OpenPrograms();
    DoubleClick("Programs", "Sleeper");
    ASSERT_TRUE(Frame("Sleeper")) << "the program did not start";
    screen_->Settle();
    ASSERT_TRUE(Frame("Programs"));
    // The object stays live with its running view; another process changes it.
    Outcome other = Run({"settings", "Sleeper", "--close-on-run", "on"});
    ASSERT_EQ(other.exitCode, 0) << other.err;
    DoubleClick("Programs", "Sleeper");
    EXPECT_FALSE(Frame("Programs")) << "the open used what the object held before the change";
}

// The program another process gave the object while its notebook is open here is the one the
// next double-click runs: the open reads the whole object again, not only its flags.
TEST_F(ScreenSessionTest, AnOpenRunsTheProgramTheStoreHoldsNowAlsoWhileTheNotebookIsOpen)
{
    OpenPrograms();
    Pick("Programs", "Clock", desktop::screen::kOpenSettings);
    ASSERT_TRUE(desktop::NotebookOf(win::host::QueryActive()));
    Outcome set = Run({"set", "Clock", "--setup", "EXENAME=sleep;PARAMETERS=30"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    DoubleClick("Programs", "Clock");
    pid_t pid = shell::ProcessOfView(Frame("Clock"));
    ASSERT_NE(pid, 0) << "the program did not start";
    // The program, once it has replaced the process that started it.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::path program;
    for (auto limit = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < limit; std::this_thread::sleep_for(10ms)) {
        std::error_code ec;
        program = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
        if (!program.empty() && program != self)
            break;
    }
    EXPECT_EQ(program.filename(), "sleep");
}

// A notebook whose object another process deleted while it was open says so when it closes, and
// what the user ticked in it goes into no other object.
TEST_F(ScreenSessionTest, ANotebookOfAnObjectDeletedMeanwhileSavesIntoNoOther)
{
    OpenPrograms();
    HWND frame = 0;
    ASSERT_NO_FATAL_FAILURE(frame = TickCloseOnRun("Programs", "Clock"));
    ASSERT_EQ(Run({"delete", "Clock"}).exitCode, 0);
    Create("Newcomer");
    testing::internal::CaptureStderr();
    WinSendMsg(frame, WM_CLOSE, 0, 0);
    screen_->Settle();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(err, "cannot save \"Clock\": \"Clock\" was deleted")) << err;
    EXPECT_TRUE(Contains(Box().second, "cannot save \"Clock\": \"Clock\" was deleted"))
        << "not on the screen";
    EXPECT_EQ(StoredFlags("Newcomer"), Bytes(0));
    EXPECT_EQ(StoredFlags("Sleeper"), Bytes(0));
}

TEST_F(ScreenSessionTest, AnObjectDeletedMeanwhileIsReportedAndNothingOpens)
{
    OpenPrograms();
    ASSERT_EQ(Run({"delete", "Clock"}).exitCode, 0);
    testing::internal::CaptureStderr();
    DoubleClick("Programs", "Clock");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(err, "cannot open \"Clock\"")) << err;
    EXPECT_TRUE(Contains(Box().second, "cannot open \"Clock\"")) << "not on the screen";
    EXPECT_FALSE(Frame("Clock"));
    EXPECT_TRUE(Frame("Programs"));
}

// A frame hears the notifications of every control it owns; only its container's carry a
// record, and only those are read as one.
TEST_F(ScreenSessionTest, AFolderFrameReadsOnlyItsContainersNotificationsAsRecords)
{
    HWND desktop = Frame("Desktop");
    const struct {
        const char *name;
        MPARAM mp1, mp2;
    } cases[] = {
        {"a button's click, with its handle", MPFROM2SHORT(5, BN_CLICKED), MPFROMHWND(desktop)},
        {"a record's code from another control", MPFROM2SHORT(5, CN_ENTER), MPFROMLONG(0x1234)},
        {"another code from the client", MPFROM2SHORT(FID_CLIENT, BN_CLICKED), MPFROMLONG(0x1234)},
        {"the container's, with no record", MPFROM2SHORT(FID_CLIENT, CN_ENTER), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WinSendMsg(desktop, WM_CONTROL, c.mp1, c.mp2);
        EXPECT_TRUE(WinIsWindow(0, desktop));
        EXPECT_FALSE(Frame("Programs")) << "something opened";
    }
}

TEST_F(ScreenSessionTest, AFolderWindowFilledAgainKeepsTheSelectedObjectWhileItIsThere)
{
    OpenPrograms();
    ASSERT_TRUE(win::host::SelectRecord(Container("Programs"), Index("Programs", "Sleeper")));
    // Clock goes from before it, and another object comes.
    ASSERT_EQ(Run({"delete", "Clock"}).exitCode, 0);
    Create("Alarm");
    auto titles = [&] {
        std::vector<std::string> shown;
        for (const auto &[title, icon] : Records("Programs"))
            shown.push_back(title);
        return shown;
    };
    ASSERT_TRUE(SettleUntil([&] {
        return titles() == std::vector<std::string>{"Sleeper", "Alarm"};
    }));
    EXPECT_EQ(win::host::QueryContainer(Container("Programs"))->selection, 0);
    // Gone from the folder: nothing is selected.
    ASSERT_EQ(Run({"delete", "Sleeper"}).exitCode, 0);
    ASSERT_TRUE(SettleUntil([&] { return titles() == std::vector<std::string>{"Alarm"}; }));
    EXPECT_EQ(win::host::QueryContainer(Container("Programs"))->selection, -1);
}

// The event loop never waits for the desktop's write lock: a notebook closed while another
// process holds it stays open and says so, and is saved once the lock is free, or, after
// --wait, closes unsaved with the reason.
TEST_F(ScreenSessionTest, ANotebookClosedWhileTheDesktopIsBusyWaitsOpenForItsSave)
{
    const std::string waiting = "Clock - Settings (not saved yet: the desktop is busy)";
    const struct {
        const char *name;
        std::chrono::milliseconds wait;
        bool freed; // the other process lets go of the lock in time
    } cases[] = {{"freed in time", 30s, true}, {"busy past --wait", 300ms, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Open({.directory = Dir(), .wait = c.wait}));
        std::optional<std::string> before = StoredFlags("Clock");
        OpenPrograms();
        HWND frame = 0;
        ASSERT_NO_FATAL_FAILURE(frame = TickCloseOnRun("Programs", "Clock"));
        int lock = open((Dir() + "/desktop.lock").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_EQ(flock(lock, LOCK_EX), 0);
        testing::internal::CaptureStderr();
        WinSendMsg(frame, WM_CLOSE, 0, 0);
        EXPECT_TRUE(screen_->Settle()) << "the title changed";
        EXPECT_TRUE(WinIsWindow(0, frame));
        EXPECT_EQ(win::host::QueryWindowInfo(frame)->text, waiting);
        if (c.freed)
            close(std::exchange(lock, -1));
        EXPECT_TRUE(SettleUntil([&] { return !WinIsWindow(0, frame); }));
        std::string err = testing::internal::GetCapturedStderr();
        if (lock >= 0)
            close(lock);
        if (c.freed) {
            EXPECT_EQ(StoredFlags("Clock"), Bytes(2));
            EXPECT_EQ(err, "");
            EXPECT_TRUE(screen_->CloseNotebooks().empty());
            ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "off"}).exitCode, 0);
        } else {
            EXPECT_EQ(StoredFlags("Clock"), before);
            EXPECT_TRUE(Contains(err, "cannot save \"Clock\": the desktop " + Dir() +
                                          " is busy: another wpdesk was still writing to it "
                                          "after 0.3 s"))
                << err;
            EXPECT_EQ(screen_->CloseNotebooks(), std::vector<std::string>{"Clock"});
        }
    }
}

// Where a folder window was left: stored when it closes, if the desktop can be written at once,
// and where it opens next.
TEST_F(ScreenSessionTest, AFolderWindowReopensWhereItWasClosed)
{
    OpenPrograms();
    // As the screen tells where the user left it.
    ASSERT_TRUE(win::host::SetWindowPlace(Frame("Programs"), 100, 200, 400, 300));
    WinSendMsg(Frame("Programs"), WM_CLOSE, 0, 0);
    screen_->Settle();
    EXPECT_EQ(PlaceEntry("Programs"), "100 200 400 300");
    OpenPrograms();
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(Frame("Programs"), &swp));
    EXPECT_EQ(std::vector<LONG>({swp.x, swp.y, swp.cx, swp.cy}),
              std::vector<LONG>({100, 200, 400, 300}));
    // The desktop window has no place of its own: it fills the screen.
    EXPECT_FALSE(PlaceEntry("Desktop"));
}

TEST_F(ScreenSessionTest, WhileTheDesktopIsBusyAClosedWindowsPlaceWaitsAndIsStoredAtTheEnd)
{
    OpenPrograms();
    ASSERT_TRUE(win::host::SetWindowPlace(Frame("Programs"), 100, 200, 400, 300));
    int lockFd = open((Dir() + "/desktop.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);
    WinSendMsg(Frame("Programs"), WM_CLOSE, 0, 0);
    auto before = std::chrono::steady_clock::now();
    screen_->Settle();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "the event loop waited";
    EXPECT_FALSE(PlaceEntry("Programs"));
    close(lockFd);
    EXPECT_TRUE(screen_->StorePlaces().empty());
    EXPECT_EQ(PlaceEntry("Programs"), "100 200 400 300");
}

TEST_F(ScreenSessionTest, FoldersOpenWhenRunEndsOpenAgainStackedAsTheyWere)
{
    ASSERT_EQ(Run({"folder", "Letters"}).exitCode, 0);
    ASSERT_EQ(Run({"folder", "Games"}).exitCode, 0);
    for (const char *folder : {"Games", "Letters"}) {
        ASSERT_TRUE(screen_->OpenFolder(folder));
        WinSendMsg(Frame(folder), WM_CLOSE, 0, 0);
    }
    screen_->Settle();
    OpenPrograms();
    ASSERT_TRUE(screen_->OpenFolder("Letters")); // on top
    ASSERT_TRUE(win::host::SetWindowPlace(Frame("Programs"), 10, 20, 300, 200));
    ASSERT_TRUE(win::host::SetWindowPlace(Frame("Letters"), 30, 40, 500, 400));
    EXPECT_TRUE(screen_->StorePlaces().empty());
    EXPECT_EQ(PlaceEntry("Letters"), "30 40 500 400 open 2");
    EXPECT_EQ(PlaceEntry("Programs"), "10 20 300 200 open 1");
    EXPECT_EQ(PlaceEntry("Games").value_or("").find("open"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(Open({.directory = Dir()}));
    std::vector<std::string> stacked;
    for (HWND frame : win::host::QueryChildren(HWND_DESKTOP))
        stacked.push_back(win::host::QueryWindowInfo(frame)->text);
    EXPECT_EQ(stacked, (std::vector<std::string>{"Letters", "Programs", "Desktop"}));
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(Frame("Letters"), &swp));
    EXPECT_EQ(std::vector<LONG>({swp.x, swp.y, swp.cx, swp.cy}),
              std::vector<LONG>({30, 40, 500, 400}));

    // A folder deleted takes its place with it.
    WinSendMsg(Frame("Letters"), WM_CLOSE, 0, 0);
    screen_->Settle();
    ASSERT_EQ(Run({"folder", "Letters", "--delete"}).exitCode, 0);
    EXPECT_FALSE(PlaceEntry("Letters"));
}

TEST(FolderPlaces, ArePrintedAndReadBackAndAnythingElseIsNoPlace)
{
    using desktop::FolderPlace;
    const struct {
        const char *text;
        std::optional<FolderPlace> place;
    } cases[] = {
        {"10 -20 300 200", FolderPlace{10, -20, 300, 200, 0}},
        {"10 20 300 200 open 3", FolderPlace{10, 20, 300, 200, 3}},
        {" 10 20 300 200 \n", FolderPlace{10, 20, 300, 200, 0}},
        {"10 20 300", std::nullopt},
        {"10 20 0 200", std::nullopt},
        {"10 20 300 -1", std::nullopt},
        {"10 20 300 200 open", std::nullopt},
        {"10 20 300 200 open 0", std::nullopt},
        {"10 20 300 200 shut 1", std::nullopt},
        {"10 20 300 200 open 1 more", std::nullopt},
        {"10.5 20 300 200", std::nullopt},
        {"99999999999 20 300 200", std::nullopt},
        {"-2147483648 20 300 200", std::nullopt},
        {"10 20 300 2000000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(desktop::ParseFolderPlace(c.text), c.place) << '"' << c.text << '"';
        if (c.place) {
            EXPECT_EQ(desktop::ParseFolderPlace(desktop::FormatFolderPlace(*c.place)), c.place)
                << c.text;
        }
    }
}

} // namespace
} // namespace wpt
