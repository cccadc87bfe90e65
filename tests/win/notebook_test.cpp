// The notebook: page order, tabs and status lines, turning pages, page windows and their end.
#include <string>
#include <vector>

#include "win/dialogs.h"
#include "win_test_support.h"

namespace {

using namespace wintest;
using wpt::kAny;

// Comes back in the low half of the first parameter of each WM_CONTROL the notebook sends.
constexpr USHORT kNotebookId = 50;

class Notebook : public WinTest {
  protected:
    // The owner is a window of the test's own class, so a test can answer the notebook's messages
    // through g_script.
    void SetUp() override
    {
        WinTest::SetUp();
        owner_ = WinCreateWindow(HWND_DESKTOP, kTestClient, "Settings", 0, 0, 0, 300, 200, 0,
                                 HWND_TOP, 1, nullptr, nullptr);
        NewBook();
    }

    // Points book_ at a fresh, empty notebook. The former one is not destroyed here and remains a
    // child of the owner.
    void NewBook()
    {
        book_ = WinCreateWindow(owner_, WC_NOTEBOOK, "", WS_VISIBLE, 0, 0, 300, 200, owner_,
                                HWND_TOP, kNotebookId, nullptr, nullptr);
        ASSERT_NE(book_, 0u);
    }

    // Answers the new page's id, or 0 when the notebook refuses. `relative` counts for BKA_NEXT
    // and BKA_PREV; callers pass 0 with the other orders.
    ULONG Insert(ULONG relative, USHORT style, USHORT order)
    {
        return LONGFROMMR(WinSendMsg(book_, BKM_INSERTPAGE, MPFROMLONG(relative),
                                     MPFROM2SHORT(style, order)));
    }
    // Answers 0 when there is no such page, which is what ends the walk below.
    ULONG PageId(ULONG relative, USHORT which)
    {
        return LONGFROMMR(
            WinSendMsg(book_, BKM_QUERYPAGEID, MPFROMLONG(relative), MPFROM2SHORT(which, 0)));
    }
    // The pages from first to last, walked as an application walks them.
    std::vector<ULONG> Walk()
    {
        std::vector<ULONG> pages;
        for (ULONG id = PageId(0, BKA_FIRST); id != 0; id = PageId(id, BKA_NEXT))
            pages.push_back(id);
        return pages;
    }
    std::string QueryText(ULONG msg, ULONG page, ULONG size = 260)
    {
        // Filled beforehand so that a query that writes nothing shows as "stale" and is not taken
        // for an empty text.
        char buffer[260] = "stale";
        // The size is what the notebook is told, so a test may give less than the buffer holds but
        // must not give more.
        BOOKTEXT text = {buffer, size};
        WinSendMsg(book_, msg, MPFROMLONG(page), &text);
        return buffer;
    }
    BOOL Send(ULONG msg, ULONG page, const void *mp2)
    {
        return LONGFROMMR(WinSendMsg(book_, msg, MPFROMLONG(page), const_cast<void *>(mp2)));
    }
    // Makes a dialog with the notebook as both parent and owner: a frame item with one static text
    // in it. Its procedure is the test's, so its messages appear in the record.
    HWND PageDialog(const char *title)
    {
        return win::CreateDialog(book_, book_, TestDialogProc,
                                 Template({Item(200, WC_FRAME, WS_VISIBLE, 0, 0, 200, 149, title),
                                           Item(201, WC_STATIC, WS_VISIBLE, 5, 5, 50, 8, "t")}),
                                 nullptr);
    }

    HWND owner_ = 0;
    HWND book_ = 0;
};

// Covers each order flag, and the refusals: BKA_NEXT with no page to follow, no order at all, and
// two orders at once.
TEST_F(Notebook, PagesGoWhereTheirInsertFlagsSay)
{
    // Each step inserts relative to the page of an earlier step (-1: none); `expected` lists the
    // steps whose pages the notebook ends with, in order.
    struct Step {
        USHORT order;
        // An index into the steps of the same case, not a page id; ids are known only once the
        // steps run.
        int relativeTo;
        bool inserted;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        std::vector<int> expected;
    } cases[] = {
        {"last, last", {{BKA_LAST, -1, true}, {BKA_LAST, -1, true}}, {0, 1}},
        {"first goes ahead", {{BKA_LAST, -1, true}, {BKA_FIRST, -1, true}}, {1, 0}},
        {"next follows its page",
         {{BKA_LAST, -1, true}, {BKA_LAST, -1, true}, {BKA_NEXT, 0, true}},
         {0, 2, 1}},
        {"next after the last page",
         {{BKA_LAST, -1, true}, {BKA_NEXT, 0, true}},
         {0, 1}},
        {"previous precedes its page",
         {{BKA_LAST, -1, true}, {BKA_LAST, -1, true}, {BKA_PREV, 0, true}},
         {2, 0, 1}},
        {"relative to no page", {{BKA_LAST, -1, true}, {BKA_NEXT, -1, false}}, {0}},
        {"no order", {{0, -1, false}}, {}},
        {"two orders", {{BKA_FIRST | BKA_LAST, -1, false}}, {}},
    };
    // Each case needs an empty notebook, or the pages of the case before would turn up in the
    // walk.
    for (const Case &row : cases) {
        NewBook();
        std::vector<ULONG> ids;
        for (const Step &step : row.steps) {
            // Step index to page id: -1 becomes 0, no page.
            ULONG relative = step.relativeTo < 0 ? 0 : ids[step.relativeTo];
            // A refused insert is stored too, as 0, so that the position in `ids` stays the number
            // of the step.
            ids.push_back(Insert(relative, BKA_STATUSTEXTON, step.order));
            EXPECT_EQ(ids.back() != 0, step.inserted) << row.name;
        }
        // For "next follows its page" the steps 0, 2, 1 become ids[0], ids[2], ids[1]: the third
        // page went in right behind the first.
        std::vector<ULONG> expected;
        for (int step : row.expected)
            expected.push_back(ids[step]);
        EXPECT_EQ(Walk(), expected) << row.name;
        EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGECOUNT, 0, 0)), expected.size())
            << row.name;
        // An empty list has no back(), so the cases that insert nothing stop here.
        if (!expected.empty()) {
            EXPECT_EQ(PageId(0, BKA_LAST), expected.back()) << row.name;
            // The page before the last one, or 0 when the last is also the first.
            EXPECT_EQ(PageId(expected.back(), BKA_PREV),
                      expected.size() > 1 ? expected[expected.size() - 2] : 0)
                << row.name;
        }
    }
}

TEST_F(Notebook, TabsAndStatusLinesBelongToTheirPages)
{
    // Started before the pages are inserted, because the inserts and the ids they answer are part
    // of the expected record.
    spy::Start();
    ULONG page1 = Insert(0, BKA_MAJOR | BKA_STATUSTEXTON, BKA_LAST);
    // Has a status line but no BKA_MAJOR, so it has no tab and setting a tab text for it must
    // fail.
    ULONG page2 = Insert(0, BKA_STATUSTEXTON, BKA_LAST);
    Send(BKM_SETTABTEXT, page1, "Folder");
    Send(BKM_SETSTATUSLINETEXT, page1, "Folder - Page 1 of 2 ");
    Send(BKM_SETSTATUSLINETEXT, page2, "Folder - Page 2 of 2 ");
    // Page 0 does not exist, so this must fail and leave the texts of both pages alone.
    Send(BKM_SETSTATUSLINETEXT, 0, "Folder - Page 2 of 2 ");
    Send(BKM_SETTABTEXT, page2, "Key");
    // 0x41 is BKA_MAJOR and BKA_STATUSTEXTON together, 0x01 the second alone. The last two calls
    // are the ones that answer FALSE.
    wpt::ExpectSequence(
        spy::Calls(),
        {{"WinSendMsg", {book_, BKM_INSERTPAGE, 0, MPFROM2SHORT(0x41, BKA_LAST)}, page1},
         {"WinSendMsg", {book_, BKM_INSERTPAGE, 0, MPFROM2SHORT(0x01, BKA_LAST)}, page2},
         {"WinSendMsg", {book_, BKM_SETTABTEXT, MP(page1), "Folder"}, TRUE},
         {"WinSendMsg", {book_, BKM_SETSTATUSLINETEXT, MP(page1), "Folder - Page 1 of 2 "}, TRUE},
         {"WinSendMsg", {book_, BKM_SETSTATUSLINETEXT, MP(page2), "Folder - Page 2 of 2 "}, TRUE},
         {"WinSendMsg", {book_, BKM_SETSTATUSLINETEXT, 0, "Folder - Page 2 of 2 "}, FALSE},
         {"WinSendMsg", {book_, BKM_SETTABTEXT, MP(page2), "Key"}, FALSE}},
        "two pages with their texts");

    EXPECT_EQ(QueryText(BKM_QUERYTABTEXT, page1), "Folder");
    EXPECT_EQ(QueryText(BKM_QUERYTABTEXT, page2), "") << "a page without a tab has no tab text";
    EXPECT_EQ(QueryText(BKM_QUERYSTATUSLINETEXT, page2), "Folder - Page 2 of 2 ");
    // The size includes the closing null, so 8 leaves room for seven characters: "Folder" and the
    // space.
    EXPECT_EQ(QueryText(BKM_QUERYSTATUSLINETEXT, page2, 8), "Folder ");
    EXPECT_EQ(QueryText(BKM_QUERYSTATUSLINETEXT, 0), "") << "no such page";
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(book_, BKM_QUERYPAGESTYLE, MP(page1), 0)),
              BKA_MAJOR | BKA_STATUSTEXTON);

    auto info = win::host::QueryNotebook(book_);
    ASSERT_TRUE(info);
    // Has to stop the test when it fails, since the pages are indexed below.
    ASSERT_EQ(info->pages.size(), 2u);
    EXPECT_EQ(info->pages[0].tabText, "Folder");
    EXPECT_EQ(info->pages[1].statusText, "Folder - Page 2 of 2 ");
    EXPECT_EQ(info->pages[1].style, BKA_STATUSTEXTON);
}

// The notice is sent while the turn is under way, with the new page already on top, so the owner
// can supply the page's window at that moment.
TEST_F(Notebook, TurningToAPageMakesItTheTopPageAndTellsTheOwner)
{
    ULONG page1 = Insert(0, BKA_MAJOR, BKA_LAST);
    ULONG page2 = Insert(0, 0, BKA_LAST);
    EXPECT_EQ(PageId(0, BKA_TOP), 0u) << "no page is shown until the notebook turns to one";

    // The owner creates a page's window when the page is first shown, as the shell does.
    std::vector<PAGESELECTNOTIFY> notices;
    // Takes only the page notice; all other messages go to the default procedure.
    g_script = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BKN_PAGESELECTED) {
            const auto *notice = static_cast<const PAGESELECTNOTIFY *>(mp2);
            // Copied, because the structure belongs to the sender and is read again after the
            // message has returned.
            notices.push_back(*notice);
            EXPECT_EQ(PageId(0, BKA_TOP), notice->ulPageIdNew);
            // A page that already has a window keeps it; a new dialog is made only on the first
            // showing.
            if (!HWNDFROMMR(WinSendMsg(book_, BKM_QUERYPAGEWINDOWHWND,
                                       MPFROMLONG(notice->ulPageIdNew), 0)))
                Send(BKM_SETPAGEWINDOWHWND, notice->ulPageIdNew,
                     MPFROMHWND(PageDialog("page")));
            return MRESULT(nullptr);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    spy::Start();
    // Of the four calls only the first and third change the top page. The second succeeds without
    // a notice, and the fourth names no page and fails.
    EXPECT_TRUE(Send(BKM_TURNTOPAGE, page1, nullptr));
    EXPECT_TRUE(Send(BKM_TURNTOPAGE, page1, nullptr)) << "already on top: no news";
    EXPECT_TRUE(Send(BKM_TURNTOPAGE, page2, nullptr));
    EXPECT_FALSE(Send(BKM_TURNTOPAGE, 0, nullptr));
    // Each WM_INITDLG follows its notice because the dialog is made inside the owner's handler.
    // The handles and the notice pointer are not known beforehand, hence kAny.
    wpt::ExpectSequence(
        spy::Calls(),
        {{"Message", {owner_, WM_CONTROL, MPFROM2SHORT(kNotebookId, BKN_PAGESELECTED), kAny}},
         {"Message", {kAny, WM_INITDLG, 0, 0}},
         {"Message", {owner_, WM_CONTROL, MPFROM2SHORT(kNotebookId, BKN_PAGESELECTED), kAny}},
         {"Message", {kAny, WM_INITDLG, 0, 0}}},
        "each page announced once and its dialog created");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].hwndBook, book_);
    // Nothing was on top before the first turn, so the page being left is 0; in the second notice
    // it is page1.
    EXPECT_EQ(notices[0].ulPageIdCur, 0u);
    EXPECT_EQ(notices[0].ulPageIdNew, page1);
    EXPECT_EQ(notices[1].ulPageIdCur, page1);
    EXPECT_EQ(notices[1].ulPageIdNew, page2);
    EXPECT_EQ(PageId(0, BKA_TOP), page2);
    EXPECT_EQ(WinQueryWindow(HWNDFROMMR(WinSendMsg(book_, BKM_QUERYPAGEWINDOWHWND, MP(page2), 0)),
                             QW_PARENT),
              book_);
}

// Both halves of the message are checked: the window must exist and so must the page.
TEST_F(Notebook, PageWindowsMustExist)
{
    ULONG page = Insert(0, 0, BKA_LAST);
    HWND dialog = PageDialog("page");
    EXPECT_FALSE(Send(BKM_SETPAGEWINDOWHWND, page, MPFROMHWND(0x7FFFFFF0)));
    EXPECT_FALSE(Send(BKM_SETPAGEWINDOWHWND, 0, MPFROMHWND(dialog)));
    ASSERT_TRUE(Send(BKM_SETPAGEWINDOWHWND, page, MPFROMHWND(dialog)));
    EXPECT_EQ(HWNDFROMMR(WinSendMsg(book_, BKM_QUERYPAGEWINDOWHWND, MP(page), 0)), dialog);
    // The page itself stays; only its window is gone, and the query must answer 0 instead of the
    // old handle.
    WinDestroyWindow(dialog);
    EXPECT_EQ(HWNDFROMMR(WinSendMsg(book_, BKM_QUERYPAGEWINDOWHWND, MP(page), 0)), 0u)
        << "a page window that is gone is no page window";
}

// Covers a page with a live window, one that never had a window, and one whose window went
// earlier; only live windows get messages.
TEST_F(Notebook, DestroyingTheNotebookClosesEveryPageWindowThenDestroysThem)
{
    ULONG page1 = Insert(0, BKA_MAJOR, BKA_LAST);
    Insert(0, 0, BKA_LAST); // never shown: no window
    ULONG page3 = Insert(0, 0, BKA_LAST);
    ULONG page4 = Insert(0, 0, BKA_LAST);
    HWND dialog1 = PageDialog("one"), dialog3 = PageDialog("three"), gone = PageDialog("four");
    Send(BKM_SETPAGEWINDOWHWND, page1, MPFROMHWND(dialog1));
    Send(BKM_SETPAGEWINDOWHWND, page3, MPFROMHWND(dialog3));
    Send(BKM_SETPAGEWINDOWHWND, page4, MPFROMHWND(gone));
    // Destroyed before the record starts, so its own messages are not in it, and the notebook must
    // then pass over page4.
    WinDestroyWindow(gone);

    spy::Start();
    ASSERT_TRUE(WinDestroyWindow(book_));
    // Two rounds, each in page order: every page window gets WM_CLOSE before the first gets
    // WM_DESTROY. Destroying each as soon as it is closed would swap the middle entries.
    wpt::ExpectSequence(spy::Calls(),
                        {{"Message", {dialog1, WM_CLOSE, 0, 0}},
                         {"WinDefDlgProc", {dialog1, WM_CLOSE}, 0},
                         {"Message", {dialog3, WM_CLOSE, 0, 0}},
                         {"WinDefDlgProc", {dialog3, WM_CLOSE}, 0},
                         {"Message", {dialog1, WM_DESTROY, 0, 0}},
                         {"WinDefDlgProc", {dialog1, WM_DESTROY}, 0},
                         {"Message", {dialog3, WM_DESTROY, 0, 0}},
                         {"WinDefDlgProc", {dialog3, WM_DESTROY}, 0}},
                        "pages closed, then destroyed");
    EXPECT_FALSE(WinIsWindow(0, dialog1));
    EXPECT_FALSE(WinIsWindow(0, dialog3));
    // Destruction goes down to the children, not up to the owner.
    EXPECT_TRUE(WinIsWindow(0, owner_));
}

} // namespace
