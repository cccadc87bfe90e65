// The keyboard on a notebook's tabs: Left and Right (and Ctrl+Page Up and Ctrl+Page Down from
// anywhere in the notebook) turn to the previous or next tab, Page Up and Page Down to the
// previous or next page, a tab of its own or not; Tab goes into the top page's first control and
// Shift+Tab into its last, and out of the page again the control keys lead back to the tabs.
#include "screen/notebook_keys.h"

#include "screen/screen_impl.h"
#include "screen/tab_stops.h"
#include "win/win_host.h"

namespace screen {
namespace {

// The page `step` tabs away from the top page: the first page of that tab's section.
ULONG PageOfTab(const win::host::NotebookInfo &book, int step)
{
    std::vector<ULONG> tabs; // the first page of each section
    std::size_t current = 0;
    for (const win::host::NotebookPage &page : book.pages) {
        if ((page.style & BKA_MAJOR) || tabs.empty())
            tabs.push_back(page.id);
        if (page.id == book.topPage)
            current = tabs.size() - 1;
    }
    long to = static_cast<long>(current) + step;
    return to < 0 || to >= static_cast<long>(tabs.size()) ? 0 : tabs[to];
}

ULONG PageBeside(const win::host::NotebookInfo &book, int step)
{
    for (std::size_t i = 0; i < book.pages.size(); ++i)
        if (book.pages[i].id == book.topPage) {
            long to = static_cast<long>(i) + step;
            return to < 0 || to >= static_cast<long>(book.pages.size()) ? 0 : book.pages[to].id;
        }
    return 0;
}

void TurnTo(HWND notebook, ULONG page)
{
    if (page)
        WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(page), 0);
}

} // namespace

HWND NotebookOf(HWND hwnd)
{
    for (auto info = win::host::QueryWindowInfo(hwnd); info;
         info = win::host::QueryWindowInfo(info->parent)) {
        if (info->className == WC_NOTEBOOK)
            return info->hwnd;
        if (info->parent == HWND_DESKTOP)
            break;
    }
    return 0;
}

bool Screen::Impl::NotebookKey(HWND notebook, HWND keyboard, LONG vkey)
{
    auto book = win::host::QueryNotebook(notebook);
    if (!book)
        return false;
    bool ctrl = virtualDown[VK_CTRL] > 0;
    if (ctrl && (vkey == VK_PAGEDOWN || vkey == VK_PAGEUP)) {
        // The control that had the keyboard goes with its page: the keyboard is on the tabs.
        if (keyboard != notebook)
            WinSetFocus(HWND_DESKTOP, notebook);
        TurnTo(notebook, PageOfTab(*book, vkey == VK_PAGEDOWN ? 1 : -1));
        return true;
    }
    if (keyboard != notebook)
        return false;
    switch (vkey) {
    case VK_LEFT:
    case VK_RIGHT:
        TurnTo(notebook, PageOfTab(*book, vkey == VK_RIGHT ? 1 : -1));
        return true;
    case VK_PAGEUP:
    case VK_PAGEDOWN:
        TurnTo(notebook, PageBeside(*book, vkey == VK_PAGEDOWN ? 1 : -1));
        return true;
    case VK_TAB:
    case VK_BACKTAB: {
        HWND page = 0;
        for (const win::host::NotebookPage &p : book->pages)
            if (p.id == book->topPage)
                page = p.window;
        if (HWND stop = EndTabStop(page, vkey == VK_BACKTAB || virtualDown[VK_SHIFT] > 0))
            FocusTabStop(stop);
        return true;
    }
    default:
        return false;
    }
}

} // namespace screen
