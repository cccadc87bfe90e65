// The "Folder" tab: its two pages inserted after the shell's, each with its status line, and
// nothing of the class's own when the shell's pages or one of the class's pages are refused.
#include <gtest/gtest.h>

#include "pages_fixture.h"
#include "spy/spy.h"
#include "spy_expect.h"

namespace wpt {
namespace {

// The class's pages inserted by calling wpAddSettingsPages on a notebook of the test's own.
class FolderTabInsertion : public PagesTest {
  protected:
    void SetUp() override
    {
        // The base fixture goes first, and TearDown runs in the opposite order, so the notebook
        // lives entirely within the base fixture's set-up state.
        PagesTest::SetUp();
        notebook = WinCreateWindow(HWND_DESKTOP, WC_NOTEBOOK, "", WS_VISIBLE, 0, 0, 0, 0, 0,
                                   HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(notebook, 0u);
    }
    void TearDown() override
    {
        WinDestroyWindow(notebook);
        PagesTest::TearDown();
    }

    BOOL AddPages(HWND hwnd)
    {
        // Only the insertion itself is recorded; the recording has ended before a test inspects
        // the notebook, so those queries do not mix with the calls under test.
        spy::Start();
        BOOL fAdded = WPObject_wpAddSettingsPages(obj, hwnd);
        spy::Stop();
        return fAdded;
    }
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> tabs;
        for (const auto &page : Pages())
            tabs.push_back(page.tabText);
        return tabs;
    }
    std::size_t OwnPagesAttempted() const
    {
        // Counts lookups of the two page methods, not inserted pages, so an attempt shows up even
        // when the shell refuses the page.
        return Resolutions(obj, lib.classData->AddFolderOptionPage) +
               Resolutions(obj, lib.classData->AddFolderKeyPage);
    }
};

using TabList = std::vector<std::string>;

TEST_F(FolderTabInsertion, WhenTheShellsPagesFailTheClassAddsNone)
{
    // A real window of the wrong class, which sets this case apart from the one with no window at
    // all.
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 2, nullptr,
                                 nullptr);
    const struct {
        const char *name;
        HWND target;
        bool fault;
    } cases[] = {
        {"the shell's insertion fails", notebook, true},
        {"a frame instead of a notebook", frame, false},
        {"no window", 0, false},
    };
    for (const auto &c : cases) {
        // Only the first case needs an injected failure. The other two must fail because of the
        // target they are given.
        if (c.fault)
            spy::FailNext("wpAddSettingsPages", 1);
        EXPECT_FALSE(AddPages(c.target)) << c.name;
        // Zero lookups means that the class stopped right after the parent's failure and did not
        // even try its own pages.
        EXPECT_EQ(OwnPagesAttempted(), 0u) << c.name << "\n" << Dump(spy::Calls());
        EXPECT_TRUE(CallsNamed(spy::Calls(), "wpInsertSettingsPage").empty()) << c.name;
        EXPECT_TRUE(CallsNamed(spy::Calls(), "WinSendMsg").empty()) << c.name;
        EXPECT_EQ(Tabs(), TabList{}) << c.name;
    }
    WinDestroyWindow(frame);
}

TEST_F(FolderTabInsertion, ARefusedFirstPageEndsTheInsertion)
{
    spy::FailNext("wpInsertSettingsPage", 1);
    EXPECT_FALSE(AddPages(notebook));

    // A refused page gives the id 0, and the status line message is still sent with that id. Both
    // records are therefore expected although no page was added.
    const std::vector<Call> kFirstPageRefused = {
        {"wpInsertSettingsPage", {obj, notebook, kAny}, 0},
        {"WinSendMsg", {notebook, BKM_SETSTATUSLINETEXT, 0, "Folder - Page 1 of 2 "}},
    };
    ExpectSequence(spy::Calls(), kFirstPageRefused, "page 1 refused");
    // The second page is not even looked up, so a first refusal ends the sequence as well as
    // making the result false.
    EXPECT_EQ(Resolutions(obj, lib.classData->AddFolderKeyPage), 0u);
    EXPECT_EQ(Tabs(), (TabList{"General", "Program"}));
}

TEST_F(FolderTabInsertion, ARefusedSecondPageLeavesTheFirst)
{
    // The last argument lets one insertion through before the failure, so page 1 succeeds and page
    // 2 is refused.
    spy::FailNext("wpInsertSettingsPage", 1, 1);
    EXPECT_FALSE(AddPages(notebook));

    auto pages = Pages();
    // Two shell pages plus the first folder page make three. The check must stop the test here,
    // because pages[2] is read below to get the id that the first insertion should have returned.
    ASSERT_EQ(pages.size(), 3u);
    const std::vector<Call> kSecondPageRefused = {
        {"wpInsertSettingsPage", {obj, notebook, kAny}, pages[2].id},
        {"WinSendMsg", {notebook, BKM_SETSTATUSLINETEXT, pages[2].id, "Folder - Page 1 of 2 "}},
        {"wpInsertSettingsPage", {obj, notebook, kAny}, 0},
        {"WinSendMsg", {notebook, BKM_SETSTATUSLINETEXT, 0, "Folder - Page 2 of 2 "}},
    };
    ExpectSequence(spy::Calls(), kSecondPageRefused, "page 2 refused");
    EXPECT_EQ(Tabs(), (TabList{"General", "Program", "Folder"}));
    // The message for the refused page carried id 0, so it must not have replaced the text of the
    // page already in place.
    EXPECT_EQ(pages[2].statusText, "Folder - Page 1 of 2 ");
}

TEST_F(FolderTabInsertion, BothPagesFollowTheShellsPagesWithTheirStatusLines)
{
    EXPECT_TRUE(AddPages(notebook));

    auto pages = Pages();
    ASSERT_EQ(pages.size(), 4u);
    // Each insertion's result must be the id used in the message right after it; a swapped or
    // reused id would put a status line on the wrong page.
    const std::vector<Call> kBothPages = {
        {"wpInsertSettingsPage", {obj, notebook, kAny}, pages[2].id},
        {"WinSendMsg", {notebook, BKM_SETSTATUSLINETEXT, pages[2].id, "Folder - Page 1 of 2 "}},
        {"wpInsertSettingsPage", {obj, notebook, kAny}, pages[3].id},
        {"WinSendMsg", {notebook, BKM_SETSTATUSLINETEXT, pages[3].id, "Folder - Page 2 of 2 "}},
    };
    ExpectSequence(spy::Calls(), kBothPages, "both pages inserted");

    // The last row has no BKA_MAJOR and no tab text: the second folder page sits behind the
    // "Folder" tab of the first and differs only in its status line.
    const struct {
        const char *tab;
        USHORT style;
        const char *status;
    } kNotebook[] = {
        {"General", BKA_MAJOR, ""},
        {"Program", BKA_MAJOR, ""},
        {"Folder", BKA_MAJOR | BKA_STATUSTEXTON, "Folder - Page 1 of 2 "},
        {"", BKA_STATUSTEXTON, "Folder - Page 2 of 2 "},
    };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].tabText, kNotebook[i].tab) << "page " << i + 1;
        EXPECT_EQ(pages[i].style, kNotebook[i].style) << "page " << i + 1;
        EXPECT_EQ(pages[i].statusText, kNotebook[i].status) << "page " << i + 1;
    }
}

// The shell's settings view: what each page told the shell, and the page it made from that.
using FolderTabPages = PagesTest;

TEST_F(FolderTabPages, EachPageIsDescribedInFull)
{
    // Opening the view is what fills inserted, so its size is checked next, before the loop
    // indexes it.
    ASSERT_NE(OpenSettings(), 0u);
    ASSERT_EQ(inserted.size(), 2u);

    const struct {
        USHORT dlgid;
        USHORT style;
        const char *name;
        const char *dialogText;
    } kPages[] = {
        {200, BKA_MAJOR | BKA_STATUSTEXTON, "Folder", "Folder Option"},
        {300, BKA_STATUSTEXTON, "(null)", "Folder Key"},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const PAGEINFO &info = inserted[i].info;
        EXPECT_EQ(info.cb, sizeof(PAGEINFO));
        EXPECT_EQ(info.hwndPage, 0u);
        EXPECT_NE(info.pfnwp, nullptr);
        // The dialog template is taken from the class library's own module, so resid has to be
        // that module's handle for dlgid to be found.
        EXPECT_EQ(info.resid, lib.hmod);
        // The object is handed to the page's dialog procedure through the create parameters.
        EXPECT_EQ(info.pCreateParams, obj);
        EXPECT_EQ(info.dlgid, kPages[i].dlgid);
        EXPECT_EQ(info.usPageStyleFlags, kPages[i].style);
        // Each page is added at the end, so the order of the insertion calls is the order of the
        // pages in the notebook.
        EXPECT_EQ(info.usPageInsertFlags, BKA_LAST);
        EXPECT_EQ(info.usSettingsFlags, 0);
        EXPECT_EQ(inserted[i].name, kPages[i].name);
        EXPECT_EQ(info.idDefaultHelpPanel, 0);
        EXPECT_EQ(info.usReserved2, 0);
        EXPECT_EQ(info.pszHelpLibraryName, nullptr);
        EXPECT_EQ(info.pHelpSubtable, nullptr);
        EXPECT_EQ(info.hmodHelpSubtable, 0u);
        EXPECT_EQ(info.ulPageInsertId, 0u);

        // Pages are counted from 1 here, while inserted is indexed from 0.
        HWND page = TurnToFolderPage(i + 1);
        ASSERT_NE(page, 0u);
        // The text of the created dialog confirms that the id picked the right template: 200 must
        // give "Folder Option" and 300 "Folder Key".
        EXPECT_EQ(win::host::QueryWindowInfo(page)->text, kPages[i].dialogText);
    }
    // Each page needs its own dialog procedure; sharing one would pass every check in the loop
    // that looks only for a non-null pointer.
    EXPECT_NE(inserted[0].info.pfnwp, inserted[1].info.pfnwp);
}

} // namespace
} // namespace wpt
