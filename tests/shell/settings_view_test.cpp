// The settings view: a frame whose client is the notebook, the shell's pages ahead of the class's,
// pages made when first shown from their dialog templates, wpInsertSettingsPage's checks, and
// closing the view with WM_CLOSE to every page that was made.
#include <gtest/gtest.h>

#include <algorithm>

#include "modules/modules_host.h"
#include "page_module_ids.h"
#include "shell_fixture.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "win/win_host.h"

namespace {

using wpt::kAny;
using wpt::TestPageEvents;
using Events = std::vector<std::string>;

// The recorded messages `msg`, each as its receiver and second parameter.
std::vector<std::pair<HWND, std::uint64_t>> Recorded(ULONG msg)
{
    // A recorded Message holds the window at index 0, the message number at 1 and mp2 at 3, all as
    // 64-bit integers; std::get throws if the recorded type is another. The results keep the order
    // in which the messages were recorded.
    std::vector<std::pair<HWND, std::uint64_t>> messages;
    for (const spy::Call &call : wpt::CallsNamed(spy::Calls(), "Message"))
        if (std::get<std::uint64_t>(call.args[1]) == msg)
            messages.emplace_back(static_cast<HWND>(std::get<std::uint64_t>(call.args[0])),
                                  std::get<std::uint64_t>(call.args[3]));
    return messages;
}

// Loads the module that carries the test page's dialog template and hands it to the test class, so
// that opening settings on its objects can add that page. The helpers read frame, notebook and
// pages back from the window host.
class SettingsView : public wpt::ShellTest
{
  protected:
    void SetUp() override
    {
        wpt::ShellTest::SetUp();
        std::string failName;
        // ASSERT leaves SetUp at once on failure, so a module that did not load is never handed to
        // the test class.
        ASSERT_EQ(modules::Load(WPT_PAGE_MODULE, hmod_, failName), NO_ERROR) << failName;
        wpt::SetTestPageModule(hmod_);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the shell fixture goes first, while the module is still loaded,
        // and the test class forgets the handle before the module is freed.
        wpt::ShellTest::TearDown();
        wpt::SetTestPageModule(0);
        modules::Free(hmod_);
    }

    HWND OpenSettings(WPObject *obj) { return WPObject_wpOpen(obj, 0, OPEN_SETTINGS, 0); }
    static HWND NotebookOf(HWND frame) { return WinWindowFromID(frame, FID_CLIENT); }
    // Returns a snapshot: a page made later keeps window 0 in a copy taken earlier, so the tests
    // ask again after turning a page. A window that is no notebook gives an empty list, the same
    // as a notebook without pages.
    static std::vector<win::host::NotebookPage> Pages(HWND notebook)
    {
        auto book = win::host::QueryNotebook(notebook);
        return book ? book->pages : std::vector<win::host::NotebookPage>();
    }
    // The texts of a window's children.
    static std::vector<std::string> TextsIn(HWND hwnd)
    {
        std::vector<std::string> texts;
        for (HWND child : win::host::QueryChildren(hwnd))
            texts.push_back(win::host::QueryWindowInfo(child)->text);
        return texts;
    }

    HMODULE hmod_ = 0;
};

TEST_F(SettingsView, TheShellsPagesComeFirstAndOnlyTheFirstPageIsMadeAtOnce)
{
    WPObject *obj = Create("Editor", "EXENAME=/usr/bin/vi;PARAMETERS=-R");
    ASSERT_NE(obj, nullptr);
    spy::Start();
    HWND frame = OpenSettings(obj);
    spy::Stop();
    ASSERT_NE(frame, 0u);
    HWND notebook = NotebookOf(frame);
    ASSERT_EQ(win::host::QueryWindowInfo(notebook)->className, WC_NOTEBOOK);
    EXPECT_EQ(win::host::QueryWindowInfo(frame)->text, "Editor - Settings");
    EXPECT_EQ(win::host::QueryActive(), frame);
    // One wpInsertSettingsPage is expected although three pages follow: the test class's page
    // comes through that method, and the shell's two do not show up as calls to it.
    wpt::ExpectSequence(spy::Calls(),
                        {{"wpOpen", {obj, 0, OPEN_SETTINGS, 0}, frame},
                         {"wpAddSettingsPages", {obj, notebook}, TRUE},
                         {"wpInsertSettingsPage", {obj, notebook, kAny}, kAny}},
                        "the class's pages after the shell's");

    auto pages = Pages(notebook);
    ASSERT_EQ(pages.size(), 3u);
    const struct {
        const char *tab;
        // The style must match exactly, so the status text bit on the test page alone is checked
        // as well as the major tabs.
        USHORT style;
    } expected[] = {{"General", BKA_MAJOR},
                    {"Program", BKA_MAJOR},
                    {wpt::kTestPageTab, BKA_MAJOR | BKA_STATUSTEXTON}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].tabText, expected[i].tab) << "page " << i + 1;
        EXPECT_EQ(pages[i].style, expected[i].style) << "page " << i + 1;
    }
    EXPECT_EQ(win::host::QueryNotebook(notebook)->topPage, pages[0].id);
    ASSERT_NE(pages[0].window, 0u);
    EXPECT_EQ(TextsIn(pages[0].window), (std::vector<std::string>{"Title", "Editor"}));
    // Window 0 marks a page that has its tab but has not been shown yet. Its dialog procedure has
    // not run either, which the empty event list confirms for the test page.
    EXPECT_EQ(pages[1].window, 0u);
    EXPECT_EQ(pages[2].window, 0u);
    EXPECT_TRUE(TestPageEvents().empty());

    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(pages[1].id), 0);
    // Asked for again, because the earlier copy still has 0 for this page.
    HWND programPage = Pages(notebook)[1].window;
    ASSERT_NE(programPage, 0u);
    auto texts = TextsIn(programPage);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "/usr/bin/vi"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-R"), texts.end());

    spy::Start();
    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(pages[2].id), 0);
    spy::Stop();
    HWND testPage = Pages(notebook)[2].window;
    ASSERT_NE(testPage, 0u);
    auto pageInfo = win::host::QueryWindowInfo(testPage);
    EXPECT_EQ(pageInfo->text, "Test Page") << "made from the module's template";
    EXPECT_EQ(pageInfo->parent, notebook);
    // The option control is looked up by its identifier, which shows that the template's controls
    // were made along with the dialog.
    EXPECT_NE(WinWindowFromID(testPage, IDC_TESTOPTION), 0u);
    using Received = std::vector<std::pair<HWND, std::uint64_t>>;
    EXPECT_EQ(Recorded(WM_INITDLG), (Received{{testPage, reinterpret_cast<std::uint64_t>(obj)}}))
        << "the page hears WM_INITDLG with its creation parameter";
    EXPECT_EQ(TestPageEvents(), Events{"WM_INITDLG"});
    // The page takes one memory block from the object when it is set up. The closing test expects
    // the count to fall back to 0.
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 1u);

    // Turning away and back must neither make a second window nor send WM_INITDLG again. The page
    // ids from the first snapshot still serve, as no page was removed or replaced.
    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(pages[0].id), 0);
    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(pages[2].id), 0);
    EXPECT_EQ(Pages(notebook)[2].window, testPage) << "a page is made once";
    EXPECT_EQ(TestPageEvents(), Events{"WM_INITDLG"});
}

TEST_F(SettingsView, OpeningItAgainBringsTheOpenNotebookToTheTop)
{
    WPObject *obj = Create("Editor");
    ASSERT_NE(obj, nullptr);
    HWND frame = OpenSettings(obj);
    ASSERT_NE(frame, 0u);
    ULONG flags = FCF_STANDARD;
    // A second frame takes the activation away first. Without it the settings frame would be
    // active anyway and the checks below would hold even if reopening did nothing.
    HWND other =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "Other", 0, 0, 0, nullptr);
    ASSERT_EQ(win::host::QueryActive(), other);

    EXPECT_EQ(OpenSettings(obj), frame);
    EXPECT_EQ(win::host::QueryActive(), frame);
    // The first child of the desktop is the topmost, so this checks the stacking order apart from
    // the activation.
    EXPECT_EQ(win::host::QueryChildren(HWND_DESKTOP).front(), frame);
    EXPECT_EQ(Pages(NotebookOf(frame)).size(), 3u) << "no pages added twice";
    // This frame belongs to no object, so no release would take it down.
    WinDestroyWindow(other);
}

TEST_F(SettingsView, ClosingTheNotebookClosesEveryPageThatWasMade)
{
    WPObject *obj = Create("Editor");
    ASSERT_NE(obj, nullptr);
    HWND frame = OpenSettings(obj);
    ASSERT_NE(frame, 0u);
    HWND notebook = NotebookOf(frame);
    auto pages = Pages(notebook);
    ASSERT_EQ(pages.size(), 3u);
    // With this, the first and third pages have windows and the program page has none, which gives
    // the close a page it must leave out.
    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(pages[2].id), 0);
    ASSERT_EQ(shell::MemoryBlocksOf(obj), 1u);
    HWND testPage = Pages(notebook)[2].window;

    spy::Start();
    WinSendMsg(frame, WM_CLOSE, 0, 0);
    spy::Stop();
    // The events cover the page's whole life, so WM_INITDLG is listed although it came before the
    // spy was started.
    EXPECT_EQ(TestPageEvents(), (Events{"WM_INITDLG", "WM_CLOSE"}));
    std::vector<HWND> closed;
    for (auto [hwnd, mp2] : Recorded(WM_CLOSE))
        closed.push_back(hwnd);
    // Two of the three pages were shown, and the list must hold exactly their windows, in page
    // order. A message to window 0 for the program page would add an entry.
    EXPECT_EQ(closed, (std::vector<HWND>{pages[0].window, testPage}))
        << "the pages that were made, and only those";
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 0u) << "the page gave its window data back";
    EXPECT_FALSE(WinIsWindow(0, frame));
    EXPECT_FALSE(WinIsWindow(0, testPage));

    HWND reopened = OpenSettings(obj);
    EXPECT_NE(reopened, 0u);
    // Comparing the handles shows that the object has dropped its closed view; had it kept it,
    // opening would have answered with the dead frame.
    EXPECT_NE(reopened, frame) << "a new notebook once the old one is closed";
}

TEST_F(SettingsView, ReleasingTheObjectClosesItsNotebookWhileTheObjectIsWhole)
{
    WPObject *obj = Create("Editor");
    ASSERT_NE(obj, nullptr);
    HWND frame = OpenSettings(obj);
    HWND notebook = NotebookOf(frame);
    // The test page must be shown first: a page without a window has nothing to close, and the
    // order below would lack its entry.
    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(Pages(notebook)[2].id), 0);
    HWND testPage = Pages(notebook)[2].window;

    spy::Start();
    Release(obj);
    spy::Stop();
    EXPECT_EQ(TestPageEvents(), (Events{"WM_INITDLG", "WM_CLOSE"}));
    // Collects just two kinds of event, in recorded order: the test page's WM_CLOSE and the
    // object's wpUnInitData. The page works with the object while closing, for instance to give
    // its memory back, so its message has to come before the object's data is taken down.
    Events order;
    for (const spy::Call &call : spy::Calls()) {
        if (call.name == "wpUnInitData")
            order.push_back("wpUnInitData");
        else if (call.name == "Message" && std::get<std::uint64_t>(call.args[0]) == testPage &&
                 std::get<std::uint64_t>(call.args[1]) == WM_CLOSE)
            order.push_back("page WM_CLOSE");
    }
    EXPECT_EQ(order, (Events{"page WM_CLOSE", "wpUnInitData"})) << "the page closes first";
    EXPECT_FALSE(WinIsWindow(0, frame));
}

TEST_F(SettingsView, WhenTheShellsPagesFailNoFurtherPageIsAdded)
{
    WPObject *obj = Create("Editor");
    ASSERT_NE(obj, nullptr);
    // The failure is reported by the parent's method, and the classes below must stop there.
    // Expecting no page at all also rules out "General", which would normally come first.
    spy::FailNext("wpAddSettingsPages", 1);
    HWND frame = OpenSettings(obj);
    ASSERT_NE(frame, 0u) << "the notebook still opens";
    EXPECT_TRUE(Pages(NotebookOf(frame)).empty()) << "neither WPProgram nor the class added one";
}

TEST_F(SettingsView, InsertSettingsPageChecksTheNotebookAndThePageInfo)
{
    WPObject *obj = Create("Editor");
    ASSERT_NE(obj, nullptr);
    HWND frame = OpenSettings(obj);
    HWND notebook = NotebookOf(frame);
    // The lambda captures nothing, so it converts to the plain function pointer that pfnwp needs.
    auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    };
    // Builds a fresh, valid PAGEINFO on each call, so what one case changes cannot leak into the
    // next.
    auto good = [&] {
        PAGEINFO pageinfo = {};
        pageinfo.cb = sizeof pageinfo;
        pageinfo.pfnwp = proc;
        pageinfo.resid = hmod_;
        pageinfo.dlgid = IDD_TESTPAGE;
        pageinfo.usPageInsertFlags = BKA_LAST;
        return pageinfo;
    };
    // A case is a notebook handle, whether a PAGEINFO is passed, one change to the good one, and
    // the expected outcome. The change is null for the case that passes no PAGEINFO.
    struct Case {
        const char *name;
        HWND notebook;
        bool withPageInfo;
        void (*change)(PAGEINFO &);
        bool inserted;
    };
    // The first case shows that the unchanged structure is accepted, so a later refusal is due to
    // what that case changes. For cb, one byte more is refused as well as 0 and 52, so the size
    // must match exactly.
    const Case cases[] = {
        {"a good page", notebook, true, [](PAGEINFO &) {}, true},
        {"cb of the 32-bit layout", notebook, true, [](PAGEINFO &p) { p.cb = 52; }, false},
        {"cb one too large", notebook, true, [](PAGEINFO &p) { p.cb += 1; }, false},
        {"cb 0", notebook, true, [](PAGEINFO &p) { p.cb = 0; }, false},
        {"no dialog procedure", notebook, true, [](PAGEINFO &p) { p.pfnwp = nullptr; }, false},
        {"no insert order", notebook, true, [](PAGEINFO &p) { p.usPageInsertFlags = 0; }, false},
        {"next to no page", notebook, true,
         [](PAGEINFO &p) {
             // An insert relative to another page needs the id of one that exists. 0xDEAD is none,
             // and the page must be refused rather than put somewhere else.
             p.usPageInsertFlags = BKA_NEXT;
             p.ulPageInsertId = 0xDEAD;
         },
         false},
        {"a page window that is no window", notebook, true,
         [](PAGEINFO &p) {
             // Here a ready window takes the place of the dialog procedure, so pfnwp is cleared
             // and the refusal rests on the window handle.
             p.pfnwp = nullptr;
             p.hwndPage = 0xDEAD;
         },
         false},
        {"no PAGEINFO", notebook, false, nullptr, false},
        {"the frame instead of the notebook", frame, true, [](PAGEINFO &) {}, false},
        {"no window", 0, true, [](PAGEINFO &) {}, false},
    };
    for (const Case &c : cases) {
        // Taken anew for each case, as the good page stays in: the count goes from 3 to 4 and
        // holds there. It is read from the real notebook even when the case passes the frame or no
        // window, to show that nothing landed there.
        std::size_t before = Pages(notebook).size();
        PAGEINFO pageinfo = good();
        if (c.change)
            c.change(pageinfo);
        ULONG pageId =
            WPObject_wpInsertSettingsPage(obj, c.notebook, c.withPageInfo ? &pageinfo : nullptr);
        EXPECT_EQ(pageId != 0, c.inserted) << c.name;
        EXPECT_EQ(Pages(notebook).size(), before + (c.inserted ? 1 : 0)) << c.name;
    }

    spy::FailNext("wpInsertSettingsPage", 1);
    // The same structure that was accepted above, so the 0 comes from the injected failure alone.
    PAGEINFO pageinfo = good();
    std::size_t before = Pages(notebook).size();
    EXPECT_EQ(WPObject_wpInsertSettingsPage(obj, notebook, &pageinfo), 0u) << "fault injection";
    EXPECT_EQ(Pages(notebook).size(), before);
}

TEST_F(SettingsView, InsertSettingsPagePlacesThePageWithItsTab)
{
    WPObject *obj = Create("Editor");
    ASSERT_NE(obj, nullptr);
    HWND notebook = NotebookOf(OpenSettings(obj));
    auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    };
    // The id is read before anything is inserted. It stays with the page, while the page's
    // position moves from 1 to 2 once "Front" is put ahead of it.
    ULONG programPage = Pages(notebook)[1].id;
    // The positions depend on the order of the cases. From General, Program, Test the first insert
    // gives Front, General, Program, Test; the next goes after Program, at 3; the last goes before
    // Program and takes its place at 2. A page with neither the major nor the minor style gets no
    // tab text, whatever its name.
    const struct {
        const char *name;
        USHORT insert;
        ULONG relative;
        USHORT style;
        const char *pszName;
        std::size_t position;
        const char *tab;
    } cases[] = {
        {"first, major tab", BKA_FIRST, 0, BKA_MAJOR, "Front", 0, "Front"},
        {"after the program page, no tab", BKA_NEXT, programPage, BKA_STATUSTEXTON, "Ignored", 3,
         ""},
        {"before the program page, minor tab", BKA_PREV, programPage, BKA_MINOR, "Minor", 2,
         "Minor"},
    };
    for (const auto &c : cases) {
        // No template is named here, and the insert must still succeed: a page's window is made
        // when it is first shown, not when it is inserted.
        PAGEINFO pageinfo = {};
        pageinfo.cb = sizeof pageinfo;
        pageinfo.pfnwp = proc;
        pageinfo.usPageInsertFlags = c.insert;
        pageinfo.ulPageInsertId = c.relative;
        pageinfo.usPageStyleFlags = c.style;
        pageinfo.pszName = const_cast<PSZ>(c.pszName);
        ULONG pageId = WPObject_wpInsertSettingsPage(obj, notebook, &pageinfo);
        ASSERT_NE(pageId, 0u) << c.name;
        auto pages = Pages(notebook);
        // Stops the test before the index is used, since reading past the end of the vector would
        // be undefined.
        ASSERT_GT(pages.size(), c.position) << c.name;
        EXPECT_EQ(pages[c.position].id, pageId) << c.name;
        EXPECT_EQ(pages[c.position].tabText, c.tab) << c.name;
        EXPECT_EQ(pages[c.position].style, c.style) << c.name;
    }
}

} // namespace
