// What the screen session's tests share: a desktop made by wpdesk processes, a session with the
// screen session on it, and the user's gestures as a display driver reports them through the
// window system's host API.
#pragma once

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "notebook_view.h"
#include "screen/screen_session.h"
#include "session.h"
#include "session_fixture.h"
#include "shell/shell_host.h"
#include "win/win_host.h"
#include "wptessik_access.h"

namespace wpt {

using desktop::screen::ScreenSession;
using namespace std::chrono_literals;

class ScreenSessionTest : public SessionFixture {
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RegisterClassLibrary());
        Create("Clock", "EXENAME=true");
        Create("Sleeper", "EXENAME=sleep;PARAMETERS=30");
        Outcome desk =
            Run({"create", "WPTessik", "Note", "--in", "Desktop", "--setup", "EXENAME=true"});
        ASSERT_EQ(desk.exitCode, 0) << desk.err;
        ASSERT_NO_FATAL_FAILURE(Open({.directory = Dir()}));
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
    // The entry fields of the notebook's page under `tab`, from the top of the page down.
    static std::vector<HWND> Fields(HWND frame, const std::string &tab)
    {
        HWND notebook = desktop::NotebookOf(frame);
        auto pages = desktop::NotebookPages(notebook);
        auto at = desktop::FindTab(pages, tab);
        if (!at) {
            ADD_FAILURE() << "no page " << tab;
            return {};
        }
        std::vector<win::host::WindowInfo> fields;
        for (HWND child : win::host::QueryChildren(desktop::TurnToPage(notebook, pages[*at].id)))
            if (auto info = win::host::QueryWindowInfo(child); info->className == WC_ENTRYFIELD)
                fields.push_back(*info);
        std::sort(fields.begin(), fields.end(),
                  [](const auto &a, const auto &b) { return a.y > b.y; });
        std::vector<HWND> handles;
        for (const auto &field : fields)
            handles.push_back(field.hwnd);
        return handles;
    }
    // The user selects all the field holds (Ctrl+A) and types `text` over it.
    static void TypeOver(HWND field, const std::string &text)
    {
        WinSetFocus(HWND_DESKTOP, field);
        WinSendMsg(field, WM_CHAR, MPFROMSH2CH(KC_CHAR | KC_CTRL, 1, 0), MPFROM2SHORT('a', 0));
        if (text.empty())
            WinSendMsg(field, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0),
                       MPFROM2SHORT(0, VK_BACKSPACE));
        for (unsigned char c : text) // the tests type ASCII
            WinSendMsg(field, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT(c, 0));
    }
    static std::string TextOf(HWND hwnd) { return win::host::QueryWindowInfo(hwnd)->text; }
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
};

} // namespace wpt
