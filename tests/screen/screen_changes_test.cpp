// What the user changes on the screen: objects and folders deleted after a question, new ones
// made from a window's empty space, objects copied; each made as the commands make it, under the
// desktop's write lock and over what other processes stored meanwhile.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop_changes.h"
#include "object_options.h"
#include "screen_session_fixture.h"

namespace wpt {
namespace {

using desktop::screen::kCopy;
using desktop::screen::kDelete;
using desktop::screen::kNewFolder;
using desktop::screen::kNewProgram;

class ScreenChanges : public ScreenSessionTest {
  protected:
    // The message box's button `text`, clicked.
    static void Answer(const std::string &text)
    {
        auto [box, said] = Box();
        ASSERT_TRUE(box) << "nothing asks";
        auto parts = win::host::QueryMessageBox(box);
        for (HWND button : parts->buttons)
            if (win::host::QueryWindowInfo(button)->text == text) {
                ASSERT_TRUE(win::host::Click(button));
                return;
            }
        FAIL() << "the box has no button " << text;
    }
    // The pick of `command` in the menu of the folder window's empty space.
    static void PickInSpace(const std::string &folder, USHORT command)
    {
        ASSERT_TRUE(win::host::BackgroundMenu(Container(folder), false));
        HWND menu = win::host::QueryActive();
        ASSERT_TRUE(win::host::QueryMenu(menu)) << "no pop-up menu is active";
        ASSERT_TRUE(win::host::PickMenuItem(menu, command));
    }
    static bool Stored(const std::string &title) { return shell::FindObject(title).has_value(); }
    // The title of the selected record of the folder's window.
    static std::string Selected(const std::string &folder)
    {
        auto info = win::host::QueryContainer(Container(folder));
        return info && info->selection >= 0 ? info->records[info->selection].title : "";
    }
};

TEST_F(ScreenChanges, ADeletionIsAskedAboutAndOnlyYesDeletes)
{
    const struct {
        const char *name;
        bool byKey; // the Delete key, else "Delete" in the menu
        std::function<void()> answer;
        bool deleted;
    } cases[] = {
        {"No", true, [] { Answer("No"); }, false},
        {"Escape, which closes the box", false, [] { WinSendMsg(Box().first, WM_CLOSE, 0, 0); },
         false},
        {"Yes, by the key", true, [] { Answer("Yes"); }, true},
        {"Yes, by the menu", false, [] { Answer("Yes"); }, true},
    };
    Create("Alarm");
    OpenPrograms();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string title = Stored("Clock") ? "Clock" : "Alarm";
        if (c.byKey) {
            ASSERT_TRUE(win::host::SelectRecord(Container("Programs"), Index("Programs", title)));
            ASSERT_TRUE(win::host::ContainerKeyPressed(Container("Programs"), VK_DELETE));
        } else {
            Pick("Programs", title, kDelete);
        }
        auto [box, question] = Box();
        ASSERT_TRUE(box) << "deleted without asking";
        EXPECT_EQ(question, "Delete \"" + title + "\" and its settings? This cannot be undone.");
        EXPECT_EQ(win::host::QueryWindowInfo(box)->text, "Delete");
        auto parts = win::host::QueryMessageBox(box);
        EXPECT_EQ(win::host::QueryWindowInfo(parts->button)->text, "Yes") << "what Enter does";
        EXPECT_TRUE(Stored(title)) << "deleted before the answer";
        c.answer();
        EXPECT_FALSE(WinIsWindow(0, box));
        EXPECT_EQ(Stored(title), !c.deleted);
        bool shown = false;
        for (const auto &[shownTitle, icon] : Records("Programs"))
            shown = shown || shownTitle == title;
        EXPECT_EQ(shown, !c.deleted) << "the window shows what the store holds";
        EXPECT_FALSE(Box().first) << Box().second;
    }
    EXPECT_TRUE(Stored("Sleeper")) << "another object went too";
}

// The object's views close with it: its notebook, whose ticks are saved into nothing, and the
// running view of its program.
TEST_F(ScreenChanges, DeletingAnObjectClosesItsOpenViews)
{
    OpenPrograms();
    HWND notebook = 0;
    ASSERT_NO_FATAL_FAILURE(notebook = TickCloseOnRun("Programs", "Clock"));
    DoubleClick("Programs", "Sleeper");
    HWND running = Frame("Sleeper");
    ASSERT_TRUE(shell::ProcessOfView(running)) << "the program did not start";
    testing::internal::CaptureStderr();
    for (const char *title : {"Clock", "Sleeper"}) {
        Pick("Programs", title, kDelete);
        Answer("Yes");
    }
    screen_->Settle();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(WinIsWindow(0, notebook));
    EXPECT_FALSE(WinIsWindow(0, running));
    EXPECT_FALSE(Stored("Clock"));
    EXPECT_FALSE(Stored("Sleeper"));
    EXPECT_EQ(err, "") << "a closed view tried to save";
    EXPECT_FALSE(Box().first) << Box().second;
    EXPECT_TRUE(screen_->CloseNotebooks().empty());
}

// The answer comes later than the question: the object is deleted as the store holds it then.
TEST_F(ScreenChanges, WhatAnotherProcessDidBeforeTheAnswerCounts)
{
    OpenPrograms();
    Pick("Programs", "Clock", kDelete);
    ASSERT_EQ(Run({"delete", "Clock"}).exitCode, 0);
    Create("Clock"); // another object of that title, which the user did not ask about
    testing::internal::CaptureStderr();
    Answer("Yes");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "wpdesk: cannot delete \"Clock\": it was deleted meanwhile\n");
    EXPECT_EQ(Box().second, "cannot delete \"Clock\": it was deleted meanwhile");
    EXPECT_TRUE(Stored("Clock"));
    WinSendMsg(Box().first, WM_CLOSE, 0, 0);

    // Renamed meanwhile, it is still the object the user asked about.
    Pick("Programs", "Sleeper", kDelete);
    ASSERT_EQ(Run({"rename", "Sleeper", "Dozer"}).exitCode, 0);
    Answer("Yes");
    EXPECT_FALSE(Stored("Dozer"));
    EXPECT_FALSE(Box().first) << Box().second;
}

TEST_F(ScreenChanges, OnlyAnEmptyFolderIsDeletedAndItsWindowCloses)
{
    ASSERT_EQ(Run({"folder", "Games"}).exitCode, 0);
    screen_->Settle();
    ASSERT_TRUE(SettleUntil([&] { return Records("Desktop").size() == 3; }));
    DoubleClick("Desktop", "Games");
    ASSERT_TRUE(Frame("Games"));
    testing::internal::CaptureStderr();
    Pick("Desktop", "Programs", kDelete);
    EXPECT_EQ(Box().second, "Delete the folder \"Programs\"?");
    Answer("Yes");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Box().second, "the folder \"Programs\" holds 2 objects; move or delete them first");
    EXPECT_TRUE(session_->Store().HasFolder("Programs"));
    WinSendMsg(Box().first, WM_CLOSE, 0, 0);

    Pick("Desktop", "Games", kDelete);
    Answer("Yes");
    EXPECT_FALSE(session_->Store().HasFolder("Games"));
    EXPECT_FALSE(Frame("Games"));
    EXPECT_EQ(Records("Desktop"), (std::vector<std::pair<std::string, std::string>>{
                                      {"Programs", "folder"}, {"Note", "program"}}));
}

// The screen waits only a moment for another process's write lock, and then says so.
TEST_F(ScreenChanges, AChangeWhileTheDesktopIsBusyIsRefusedAndSaysSo)
{
    OpenPrograms();
    int lock = open((Dir() + "/desktop.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    testing::internal::CaptureStderr();
    Pick("Programs", "Clock", kDelete);
    Answer("Yes");
    PickInSpace("Programs", kNewProgram);
    std::string err = testing::internal::GetCapturedStderr();
    close(lock);
    EXPECT_TRUE(Stored("Clock"));
    EXPECT_FALSE(Stored(desktop::screen::kNewProgramTitle));
    EXPECT_TRUE(Contains(err, "wpdesk: the desktop " + Dir() + " is busy")) << err;
    EXPECT_TRUE(Contains(Box().second, "is busy")) << Box().second;
}

TEST_F(ScreenChanges, NewObjectsAndFoldersAppearSelectedWithTitlesOfTheirOwn)
{
    OpenPrograms();
    const struct {
        const char *name;
        const char *from; // the window whose empty space is asked
        USHORT command;
        const char *shown; // the window that shows what was made
        const char *title;
        const char *icon;
    } cases[] = {
        {"a program object", "Programs", kNewProgram, "Programs", "New program", "program"},
        {"another", "Programs", kNewProgram, "Programs", "New program (2)", "program"},
        {"one on the desktop", "Desktop", kNewProgram, "Desktop", "New program (3)", "program"},
        {"a folder, which lies on the desktop", "Programs", kNewFolder, "Desktop", "New folder",
         "folder"},
        {"another folder", "Desktop", kNewFolder, "Desktop", "New folder (2)", "folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PickInSpace(c.from, c.command);
        EXPECT_FALSE(Box().first) << Box().second;
        EXPECT_EQ(Selected(c.shown), c.title);
        auto shown = win::host::QueryContainer(Container(c.shown));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->records.at(shown->selection).icon, c.icon);
        EXPECT_EQ(shown->top, shown->selection) << "in sight";
        // A new object's title is ready to be typed over; a folder keeps its name.
        EXPECT_EQ(shown->editing, std::string(c.icon) == "program" ? shown->selection : -1);
    }
    // Made as `create` makes them: stored in their folder, of the desktop's program class.
    auto made = shell::FindObject("New program (3)");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->folder, "Desktop");
    EXPECT_EQ(made->className, "WPTessik");
    EXPECT_EQ(StoredFlags("New program"), Bytes(0));
    EXPECT_TRUE(session_->Store().HasFolder("New folder (2)"));
    // What is typed over the new title is its title, as `rename` gives it.
    PickInSpace("Programs", kNewProgram);
    auto shown = win::host::QueryContainer(Container("Programs"));
    ASSERT_TRUE(shown && shown->editor);
    TypeOver(shown->editor, "Timer");
    WinSendMsg(Container("Programs"), CM_CLOSEEDIT, MPFROMLONG(TRUE), 0);
    EXPECT_FALSE(Box().first) << Box().second;
    EXPECT_TRUE(shell::FindObject("Timer"));
    EXPECT_FALSE(shell::FindObject("New program (4)"));
}

TEST_F(ScreenChanges, ACopyHasTheSettingsOfItsOriginalAsTheStoreHoldsThemNow)
{
    ASSERT_EQ(Run({"set", "Clock", "--setup", "EXENAME=sleep;PARAMETERS=30"}).exitCode, 0);
    OpenPrograms();
    Pick("Programs", "Clock", kCopy);
    // Another process ticks an option of the original: the next copy has it.
    ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "on"}).exitCode, 0);
    Pick("Programs", "Clock", kCopy);
    Pick("Programs", "Clock (2)", kCopy);
    EXPECT_FALSE(Box().first) << Box().second;
    EXPECT_EQ(Selected("Programs"), "Clock (4)");
    const struct {
        const char *title;
        unsigned flags;
    } copies[] = {{"Clock (2)", 0}, {"Clock (3)", 2}, {"Clock (4)", 0}};
    for (const auto &c : copies) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(StoredFlags(c.title), Bytes(c.flags));
        auto copy = shell::FindObject(c.title);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->folder, "Programs");
        EXPECT_EQ(copy->className, "WPTessik");
        WPObject *obj = shell::RestoreObject(copy->id);
        ASSERT_TRUE(obj);
        EXPECT_EQ(desktop::Program(obj), "sleep 30");
        shell::ReleaseObject(obj);
    }
    EXPECT_EQ(StoredFlags("Clock"), Bytes(2)) << "the original is left as it was";
}

TEST_F(ScreenChanges, AFreeTitleCountsOnFromTheNumberItHas)
{
    ASSERT_EQ(Run({"folder", "Games"}).exitCode, 0);
    Create("Clock (2)");
    Create("Radio (x)");
    const struct {
        const char *base;
        const char *free;
    } cases[] = {
        {"Alarm", "Alarm"},     {"Clock", "Clock (3)"},         {"Clock (2)", "Clock (3)"},
        {"Games", "Games (2)"}, {"Radio (x)", "Radio (x) (2)"}, {"Sleeper", "Sleeper (2)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(desktop::FreeTitle(*session_, c.base), c.free) << c.base;
}

} // namespace
} // namespace wpt
