// The notebook class: pages in order, each with its style, tab text, status line and page
// window, and one of them on top. The notebook owns its page windows: when it is destroyed it
// closes every page window first and then destroys them.
#include <algorithm>
#include <string>
#include <vector>

#include "win/bounded_copy.h"
#include "win/default_procedures.h"
#include "win/driver_notices.h"
#include "win/messages.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

// The vector's order is the page order. topPage stays 0 until the first successful BKM_TURNTOPAGE:
// inserting a page does not put it on top.
struct NotebookState : ControlState {
    std::vector<host::NotebookPage> pages;
    ULONG topPage = 0;

    std::vector<host::NotebookPage>::iterator FindPage(ULONG id)
    {
        return std::find_if(pages.begin(), pages.end(),
                            [&](const host::NotebookPage &page) { return page.id == id; });
    }
    // The pointer leads into the vector, so inserting a page can invalidate it.
    host::NotebookPage *Page(ULONG id)
    {
        auto it = FindPage(id);
        return it == pages.end() ? nullptr : &*it;
    }
};

// Page identifiers are unique in the process, so one never names a page of another notebook.
ULONG NewPageId()
{
    static ULONG next = 0x00F00001;
    return next++;
}

// A page keeps its window's handle after that window is destroyed, so handles are filtered here
// when used. Handles are not reused, so a stale one cannot name a newer window.
HWND LiveWindow(HWND hwnd) { return Get(hwnd) ? hwnd : 0; }

// Answers the new page's identifier, or 0 when order is not exactly one of the four flags or the
// page it refers to is missing.
MRESULT InsertPage(NotebookState &book, ULONG relative, USHORT style, USHORT order)
{
    auto position = book.pages.end();
    switch (order) {
    case BKA_LAST:
        break;
    case BKA_FIRST:
        position = book.pages.begin();
        break;
    case BKA_NEXT:
    case BKA_PREV:
        position = book.FindPage(relative);
        if (position == book.pages.end())
            return 0;
        // insert places the page before the position. With pages A and B and relative A, BKA_NEXT
        // steps on to B and gives A, new, B; BKA_PREV stays at A and gives new, A, B.
        if (order == BKA_NEXT)
            ++position;
        break;
    default:
        return 0;
    }
    ULONG id = NewPageId();
    book.pages.insert(position, host::NotebookPage{id, style, {}, {}, 0});
    return MRFROMLONG(id);
}

ULONG QueryPageId(NotebookState &book, ULONG relative, USHORT which)
{
    // BKA_TOP, BKA_FIRST and BKA_LAST ignore relative; only the neighbour queries need it to name
    // a page of this notebook.
    if (which == BKA_TOP)
        return book.topPage;
    if (book.pages.empty())
        return 0;
    if (which == BKA_FIRST)
        return book.pages.front().id;
    if (which == BKA_LAST)
        return book.pages.back().id;
    auto it = book.FindPage(relative);
    if (it == book.pages.end())
        return 0;
    if (which == BKA_NEXT)
        return it + 1 == book.pages.end() ? 0 : (it + 1)->id;
    if (which == BKA_PREV)
        return it == book.pages.begin() ? 0 : (it - 1)->id;
    return 0;
}

MRESULT TurnToPage(HWND hwnd, NotebookState &book, ULONG id)
{
    if (!book.Page(id))
        return MRFROMLONG(FALSE);
    // Turning to the page already on top succeeds without telling the owner.
    if (book.topPage == id)
        return MRFROMLONG(TRUE);
    PAGESELECTNOTIFY selected = {hwnd, book.topPage, id};
    // The new top page is stored before the owner is told, so an owner that queries the notebook
    // while handling the notice already sees it. The record lives on this stack frame and is valid
    // only during that call.
    book.topPage = id;
    NoticeLook(hwnd);
    NotifyOwner(hwnd, BKN_PAGESELECTED, &selected);
    return MRFROMLONG(TRUE);
}

// A missing page reads as empty text. The size is capped before the cast to LONG: a textLen of
// 0xFFFFFFFF becomes 0x7FFFFFFF instead of turning negative.
MRESULT CopyPageText(const std::string *text, const BOOKTEXT *buffer)
{
    if (!buffer)
        return 0;
    return MRFROMLONG(CopyBounded(text ? *text : std::string(),
                                  static_cast<LONG>(std::min<ULONG>(buffer->textLen, 0x7FFFFFFF)),
                                  buffer->pString));
}

void CloseAndDestroyPages(NotebookState &book)
{
    // The handles are gathered first because WM_CLOSE runs page procedures that may send messages
    // back and change the page list during the loop.
    std::vector<HWND> windows;
    for (const host::NotebookPage &page : book.pages)
        if (LiveWindow(page.window))
            windows.push_back(page.window);
    // Every page is told to close before the first is destroyed, so a closing page can still reach
    // the windows of pages that do not destroy themselves on WM_CLOSE.
    for (HWND window : windows)
        Deliver(window, WM_CLOSE, 0, 0);
    for (HWND window : windows)
        DestroyWindow(window);
}

// The notebook's own messages and what they answer.
MRESULT HandleMessage(HWND hwnd, NotebookState *book, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // mp1 and mp2 are interpreted before the message is known. Both results mean something only in
    // the cases that use them; for other messages the lookup is simply ignored.
    host::NotebookPage *page = book->Page(LONGFROMMP(mp1));
    const char *text = static_cast<const char *>(mp2);
    switch (msg) {
    case WM_DESTROY:
        CloseAndDestroyPages(*book);
        return 0;
    case BKM_INSERTPAGE:
        return InsertPage(*book, LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
    case BKM_TURNTOPAGE:
        return TurnToPage(hwnd, *book, LONGFROMMP(mp1));
    case BKM_QUERYPAGECOUNT:
        return MRFROMLONG(book->pages.size());
    case BKM_QUERYPAGEID:
        return MRFROMLONG(QueryPageId(*book, LONGFROMMP(mp1), SHORT1FROMMP(mp2)));
    case BKM_QUERYPAGESTYLE:
        return MRFROMSHORT(page ? page->style : 0);
    case BKM_SETTABTEXT:
        // Tab text needs a page with a major or minor tab: style 0x0041 passes through its 0x0040
        // bit, while 0x0001, a status line alone, is refused.
        if (!page || !(page->style & (BKA_MAJOR | BKA_MINOR)))
            return MRFROMLONG(FALSE);
        page->tabText = text ? text : "";
        return MRFROMLONG(TRUE);
    case BKM_QUERYTABTEXT:
        return CopyPageText(page ? &page->tabText : nullptr, static_cast<const BOOKTEXT *>(mp2));
    case BKM_SETSTATUSLINETEXT:
        if (!page)
            return MRFROMLONG(FALSE);
        page->statusText = text ? text : "";
        return MRFROMLONG(TRUE);
    case BKM_QUERYSTATUSLINETEXT:
        return CopyPageText(page ? &page->statusText : nullptr,
                            static_cast<const BOOKTEXT *>(mp2));
    case BKM_SETPAGEWINDOWHWND: {
        HWND window = HWNDFROMMP(mp2);
        // 0 is accepted and detaches the page's window; a nonzero handle must name an existing
        // window.
        if (!page || (window != 0 && !Get(window)))
            return MRFROMLONG(FALSE);
        page->window = window;
        return MRFROMLONG(TRUE);
    }
    case BKM_QUERYPAGEWINDOWHWND:
        return MRFROMLONG(page ? LiveWindow(page->window) : 0);
    default:
        return DefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Messages that change what the notebook shows when they succeed.
bool ChangesTheLook(ULONG msg)
{
    // BKM_TURNTOPAGE is left out because TurnToPage gives the notice itself, and only when the top
    // page changes.
    return msg == BKM_INSERTPAGE || msg == BKM_SETTABTEXT || msg == BKM_SETSTATUSLINETEXT ||
           msg == BKM_SETPAGEWINDOWHWND;
}

} // namespace

MRESULT NotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        Get(hwnd)->control = std::make_unique<NotebookState>();
        return 0;
    }
    NotebookState *book = ControlOf<NotebookState>(hwnd);
    // Without a NotebookState there are no pages to work on, so the message gets the default
    // handling.
    if (!book)
        return DefWindowProc(hwnd, msg, mp1, mp2);
    MRESULT result = HandleMessage(hwnd, book, msg, mp1, mp2);
    // These messages answer a page identifier or TRUE on success and 0 on failure, so a refused
    // change gives no notice.
    if (ChangesTheLook(msg) && result)
        NoticeLook(hwnd);
    return result;
}

std::optional<host::NotebookInfo> host::QueryNotebook(HWND hwndNotebook)
{
    const NotebookState *book = ControlOf<NotebookState>(hwndNotebook);
    if (!book)
        return std::nullopt;
    // The pages are copied, so clearing dead window handles below changes the answer and not the
    // notebook.
    NotebookInfo info{book->pages, book->topPage};
    for (NotebookPage &page : info.pages)
        page.window = LiveWindow(page.window);
    return info;
}

} // namespace win
