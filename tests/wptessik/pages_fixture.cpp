/*
 * Builds a desktop in a temporary directory around one stored object, drives that object's
 * settings notebook, and reads back what the tests check. SetUp points the profile and the object
 * store at one database before the class and object are created, and TearDown undoes this in
 * reverse. OpenSettings fills frame, notebook and inserted, which the notebook helpers rely on, so
 * it has to run before Pages, TurnToFolderPage, CloseSettings or LoadPage.
 */
#include "pages_fixture.h"

#include <cstdlib>

#include "profile/prf.h"
#include "profile/prf_host.h"
#include "shell/shell_host.h"
#include "spy/spy.h"
#include "spy_expect.h"

namespace wpt {

void PagesTest::SetUp()
{
    std::string dir = testing::TempDir() + "wpt-pages-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    // The desktop keeps the user profile and its objects in one database.
    database = (dir_ / "desktop.db").string();
    std::string error;
    ASSERT_TRUE(PrfSetUserProfileLocation(database.c_str(), &error)) << error;
    ASSERT_TRUE(shell::SetObjectStore(database.c_str(), &error)) << error;
    SOMClass *cls = lib.CreateClass();
    ASSERT_NE(cls, nullptr);
    obj = shell::CreateObject(cls, "Tessik", "", "Desktop", &error);
    ASSERT_NE(obj, nullptr) << error;
}

// The observer is dropped early since it may hold this fixture. The object is released while its
// store is open, and both stores let go of the database before its directory is removed.
void PagesTest::TearDown()
{
    spy::Stop();
    spy::Observe(nullptr);
    spy::ClearFaults();
    // Closes the notebook first, while the object its pages belong to is whole.
    if (obj) {
        EXPECT_TRUE(shell::ReleaseObject(obj));
    }
    shell::SetObjectStore(nullptr);
    PrfSetUserProfileLocation(nullptr);
    std::filesystem::remove_all(dir_);
}

ULONG PagesTest::Flags() const
{
    return lib.Method<somTD_WPTessik_QueryFolderClose>(obj, lib.classData->QueryFolderClose)(obj);
}

void PagesTest::SetFlags(ULONG ulFlags) const
{
    lib.Method<somTD_WPTessik_SetFolderClose>(obj, lib.classData->SetFolderClose)(obj, ulFlags);
}

std::pair<ULONG, ULONG> PagesTest::StoredKey()
{
    // The marker with size 0 means no entry; cb goes in as the room available and comes back as
    // the size stored.
    ULONG vkKey = 0xDEADBEEF;
    ULONG cb = sizeof vkKey;
    if (!PrfQueryProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik", &vkKey, &cb))
        return {0xDEADBEEF, 0};
    return {vkKey, cb};
}

HWND PagesTest::OpenSettings()
{
    inserted.clear();
    // The PAGEINFO lives only while the object inserts its page: it is read at that moment.
    spy::Observe([this](const spy::Call &call) {
        if (call.name != "wpInsertSettingsPage")
            return;
        const auto *info =
            reinterpret_cast<const PAGEINFO *>(std::get<std::uint64_t>(call.args[2]));
        inserted.push_back({*info, info->pszName ? info->pszName : "(null)"});
    });
    // A recording the caller has started is left running, so its calls from before and during the
    // open stay together.
    bool wasRecording = spy::Recording();
    if (!wasRecording)
        spy::Start();
    frame = WPObject_wpOpen(obj, 0, OPEN_SETTINGS, 0);
    if (!wasRecording)
        spy::Stop();
    spy::Observe(nullptr);
    notebook = WinWindowFromID(frame, FID_CLIENT);
    return frame;
}

std::vector<win::host::NotebookPage> PagesTest::Pages() const
{
    auto book = win::host::QueryNotebook(notebook);
    return book ? book->pages : std::vector<win::host::NotebookPage>();
}

HWND PagesTest::TurnToFolderPage(int page)
{
    auto pages = Pages();
    // Page 2 is taken as the page right after the first one whose tab reads "Folder": with that
    // tab at index 3, it is index 4.
    std::size_t offset = page - 1;
    for (std::size_t i = 0; i + offset < pages.size(); ++i) {
        if (pages[i].tabText != "Folder")
            continue;
        ULONG pageId = pages[i + offset].id;
        WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(pageId), 0);
        return HWNDFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(pageId), 0));
    }
    ADD_FAILURE() << "the notebook has no \"Folder\" tab";
    return 0;
}

void PagesTest::CloseSettings()
{
    WinSendMsg(frame, WM_CLOSE, 0, 0);
    frame = notebook = 0;
}

HWND PagesTest::LoadPage(int page) const
{
    if (inserted.size() < static_cast<std::size_t>(page)) {
        ADD_FAILURE() << "the object inserted no page " << page;
        return 0;
    }
    // Pages count from 1, so page 2 is inserted[1]. WinLoadDlg hands pCreateParams to the page
    // with WM_INITDLG.
    const PAGEINFO &info = inserted[page - 1].info;
    return WinLoadDlg(HWND_DESKTOP, 0, info.pfnwp, info.resid, info.dlgid, info.pCreateParams);
}

HWND ChildWithText(HWND hwnd, const std::string &text)
{
    for (HWND child : win::host::QueryChildren(hwnd))
        if (win::host::QueryWindowInfo(child)->text == text)
            return child;
    return 0;
}

std::vector<std::string> Names(const std::vector<spy::Call> &calls)
{
    std::vector<std::string> names;
    for (const spy::Call &call : calls)
        names.push_back(call.name);
    return names;
}

// Reads the spy's current recording, so call it before the next Start. Both the object and the
// token must match.
std::size_t Resolutions(SOMObject *obj, somMToken token)
{
    std::size_t count = 0;
    for (const spy::Call &call : CallsNamed(spy::Calls(), "somResolve"))
        if (std::get<std::uint64_t>(call.args[0]) == reinterpret_cast<std::uint64_t>(obj) &&
            std::get<std::uint64_t>(call.args[1]) == token)
            ++count;
    return count;
}

} // namespace wpt
