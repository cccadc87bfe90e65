/*
 * Finds the notebook in a frame window, looks up and turns its pages, and prints the tabs and the
 * page on top as text. The state is asked of win::host when it is needed and nothing is kept here,
 * so a page list a caller holds can be out of date once the notebook changes.
 */
#include "notebook_view.h"

#include <algorithm>

#include "base/printable_text.h"
#include "page_drawing.h"

namespace desktop
{

HWND NotebookOf(HWND frame)
{
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    auto info = win::host::QueryWindowInfo(client);
    return info && info->className == WC_NOTEBOOK ? client : 0;
}

std::vector<win::host::NotebookPage> NotebookPages(HWND notebook)
{
    auto book = win::host::QueryNotebook(notebook);
    return book ? book->pages : std::vector<win::host::NotebookPage>();
}

// Only major pages are matched, and the first with that text wins; the result is a zero-based
// index into `pages`.
std::optional<std::size_t> FindTab(const std::vector<win::host::NotebookPage> &pages,
                                   const std::string &tab)
{
    auto it = std::find_if(pages.begin(), pages.end(), [&](const win::host::NotebookPage &page) {
        return (page.style & BKA_MAJOR) && page.tabText == tab;
    });
    if (it == pages.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - pages.begin());
}

HWND TurnToPage(HWND notebook, ULONG pageId)
{
    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(pageId), 0);
    // The pages are read after the turn, so that the window returned is the one the page has then.
    for (const auto &page : NotebookPages(notebook))
        if (page.id == pageId)
            return page.window;
    return 0;
}

void PrintNotebook(std::ostream &out, HWND notebook)
{
    auto book = win::host::QueryNotebook(notebook);
    if (!book)
        return;
    const auto &pages = book->pages;
    auto top = std::find_if(pages.begin(), pages.end(),
                            [&](const auto &page) { return page.id == book->topPage; });
    // The tab a page is under: its own, or that of the last major page before it.
    std::string currentTab;
    // Walks up to and including the top page: with View (major), a minor page and Icon (major),
    // and the second on top, the tab stays View, giving "[View] | Icon" and page 2 of 3.
    for (auto it = pages.begin(); it != pages.end() && it <= top; ++it)
        if (it->style & BKA_MAJOR)
            currentTab = it->tabText;
    std::string tabs;
    for (const auto &page : pages)
        if (page.style & BKA_MAJOR) {
            bool current = page.tabText == currentTab;
            tabs += (tabs.empty() ? "" : " | ") + std::string(current ? "[" : "") +
                    text::Printable(page.tabText) + (current ? "]" : "");
        }
    out << "Notebook tabs: " << tabs << "\n";
    if (top == pages.end())
        return;
    out << "Page " << (top - pages.begin() + 1) << " of " << pages.size() << ", tab "
        << text::Quoted(currentTab);
    if (top->style & BKA_STATUSTEXTON)
        out << ", status line " << text::Quoted(top->statusText);
    out << ":\n";
    for (const std::string &line : DrawPage(top->window))
        out << "  " << line << "\n";
}

} // namespace desktop
