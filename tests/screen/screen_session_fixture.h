// What the screen session's tests share: a desktop made by wpdesk processes, a session with the
// screen session on it, and the user's gestures as a display driver reports them through the
// window system's host API.
#pragma once

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop_fixture.h"
#include "notebook_view.h"
#include "screen/screen_session.h"
#include "session.h"
#include "shell/shell_host.h"
#include "win/win_host.h"
#include "wptessik_access.h"

namespace wpt {

using desktop::screen::ScreenSession;
using namespace std::chrono_literals;

class ScreenSessionTest : public DesktopTest {
  protected:
    void SetUp() override
    {
        // This process is no wpdesk, which finds the library it comes with beside itself: the
        // desktop gets a copy of its own (a build folder's path would stand for wpdesk's).
        const std::string module = Dir() + "/wptessik.so";
        std::filesystem::copy_file(WPTESSIK_MODULE, module);
        Outcome registered = Run({"register", "WPTessik", module});
        ASSERT_EQ(registered.exitCode, 0) << registered.err;
        Create("Clock", "EXENAME=true");
        Create("Sleeper", "EXENAME=sleep;PARAMETERS=30");
        Outcome desk =
            Run({"create", "WPTessik", "Note", "--in", "Desktop", "--setup", "EXENAME=true"});
        ASSERT_EQ(desk.exitCode, 0) << desk.err;
        ASSERT_NO_FATAL_FAILURE(Open({.directory = Dir()}));
    }
    // The session, and the screen on it with the desktop window open.
    void Open(const desktop::SessionOptions &options)
    {
        screen_.reset();
        session_.reset();
        std::string error;
        session_ = desktop::Session::Open(options, error);
        ASSERT_TRUE(session_) << error;
        screen_ = std::make_unique<ScreenSession>(*session_);
        ASSERT_TRUE(screen_->OpenDesktop(error)) << error;
    }

    void TearDown() override
    {
        // The programs the tests started are not the test's to leave running.
        for (HWND frame : win::host::QueryChildren(HWND_DESKTOP))
            if (pid_t pid = shell::ProcessOfView(frame))
                kill(pid, SIGTERM);
        screen_.reset();
        session_.reset();
    }

    static HWND Frame(const std::string &title)
    {
        for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
            if (auto info = win::host::QueryWindowInfo(hwnd); info && info->text == title)
                return hwnd;
        return 0;
    }
    static HWND Container(const std::string &folder)
    {
        return WinWindowFromID(Frame(folder), FID_CLIENT);
    }
    static std::vector<std::pair<std::string, std::string>> Records(const std::string &folder)
    {
        std::vector<std::pair<std::string, std::string>> shown;
        if (auto info = win::host::QueryContainer(Container(folder)))
            for (const auto &record : info->records)
                shown.emplace_back(record.title, record.icon);
        return shown;
    }
    static LONG Index(const std::string &folder, const std::string &title)
    {
        auto records = Records(folder);
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].first == title)
                return static_cast<LONG>(i);
        ADD_FAILURE() << "no record " << title << " in " << folder;
        return -1;
    }
    static bool InUse(const std::string &folder, const std::string &title)
    {
        auto info = win::host::QueryContainer(Container(folder));
        return info && info->records.at(Index(folder, title)).inUse;
    }
    // The message box on the desktop and what it says; 0 and nothing when there is none.
    static std::pair<HWND, std::string> Box()
    {
        for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
            if (auto box = win::host::QueryMessageBox(hwnd))
                return {hwnd, win::host::QueryWindowInfo(box->text)->text};
        return {0, ""};
    }
    // A double-click on the record, as the driver reports it.
    static void DoubleClick(const std::string &folder, const std::string &title)
    {
        EXPECT_TRUE(win::host::EnterRecord(Container(folder), Index(folder, title), false));
    }
    // The record's pop-up menu, and the pick of `command` in it.
    void Pick(const std::string &folder, const std::string &title, USHORT command)
    {
        ASSERT_TRUE(win::host::RecordMenu(Container(folder), Index(folder, title), false));
        HWND menu = win::host::QueryActive();
        ASSERT_TRUE(win::host::QueryMenu(menu)) << "no pop-up menu is active";
        ASSERT_TRUE(win::host::PickMenuItem(menu, command));
    }
    // Opens the object's notebook from its menu and ticks "executing program" on its "Folder"
    // page; answers the notebook's frame, left open.
    HWND TickCloseOnRun(const std::string &folder, const std::string &title)
    {
        Pick(folder, title, desktop::screen::kOpenSettings);
        HWND frame = win::host::QueryActive();
        HWND notebook = desktop::NotebookOf(frame);
        EXPECT_TRUE(notebook) << "Open > Settings opened no notebook";
        auto pages = desktop::NotebookPages(notebook);
        auto folderTab = desktop::FindTab(pages, "Folder");
        if (!folderTab) {
            ADD_FAILURE() << "no page \"Folder\"";
            return frame;
        }
        HWND page = desktop::TurnToPage(notebook, pages[*folderTab].id);
        HWND box = 0;
        for (HWND child : win::host::QueryChildren(page))
            if (win::host::QueryWindowInfo(child)->text == desktop::kCloseOnRunText)
                box = child;
        EXPECT_TRUE(win::host::Click(box));
        return frame;
    }
    void OpenPrograms()
    {
        DoubleClick("Desktop", "Programs");
        ASSERT_TRUE(Frame("Programs")) << "the folder's window did not open";
    }
    static int CountViews(const std::string &title)
    {
        int views = 0;
        for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
            views += shell::ProcessOfView(hwnd) && win::host::QueryWindowInfo(hwnd)->text == title;
        return views;
    }
    // Settles as the event loop does when a program ends, until `done` or a limit.
    template <typename Done> bool SettleUntil(Done done)
    {
        auto limit = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < limit) {
            std::vector<pollfd> fds;
            for (int fd : screen_->Descriptors())
                fds.push_back({fd, POLLIN, 0});
            poll(fds.data(), fds.size(), 100);
            screen_->Settle();
        }
        return done();
    }

    std::unique_ptr<desktop::Session> session_;
    std::unique_ptr<ScreenSession> screen_;
};

} // namespace wpt
