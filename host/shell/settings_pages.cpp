/*
 * Keeps, by notebook window and page id, what is needed to make a page's dialog, and makes it when
 * the page is shown. InsertPage puts the page into the notebook control and files its source under
 * the id the control answered; ShowPage looks the source up, creates the dialog and hands its
 * window to the control. Whether a page is done is asked of the control, so no flag is kept here.
 */
#include "shell/settings_pages.h"

#include <iterator>
#include <map>

#include "win/dialogs.h"
#include "win/messages.h"
#include "win/win_host.h"

namespace shell {
namespace {

using NotebookPages = std::map<ULONG, PageSource>;

std::map<HWND, NotebookPages> &ThePages()
{
    static std::map<HWND, NotebookPages> pages;
    return pages;
}

// A class library may insert pages into a notebook of its own, which nobody tells the shell
// about when it goes; those are dropped once their notebook is gone.
void ForgetClosedNotebooks()
{
    auto &pages = ThePages();
    // The iterator that erase returns is already the next one, so the loop advances once on either
    // branch.
    for (auto it = pages.begin(); it != pages.end();)
        it = IsNotebook(it->first) ? std::next(it) : pages.erase(it);
}

HWND PageWindow(HWND notebook, ULONG pageId)
{
    return HWNDFROMMR(win::Send(notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(pageId), 0));
}

} // namespace

bool IsNotebook(HWND hwnd)
{
    auto info = win::host::QueryWindowInfo(hwnd);
    return info && info->className == WC_NOTEBOOK;
}

ULONG InsertPage(HWND notebook, const PagePlacement &placement, PageSource source)
{
    if (!IsNotebook(notebook) ||
        (placement.window && !win::host::QueryWindowInfo(placement.window)))
        return 0;
    ForgetClosedNotebooks();
    ULONG pageId = LONGFROMMR(win::Send(notebook, BKM_INSERTPAGE, MPFROMLONG(placement.relative),
                                        MPFROM2SHORT(placement.style, placement.order)));
    if (!pageId)
        return 0;
    if (placement.tabText)
        win::Send(notebook, BKM_SETTABTEXT, MPFROMLONG(pageId),
                  MPFROMP(const_cast<char *>(placement.tabText)));
    if (placement.window)
        win::Send(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId),
                  MPFROMHWND(placement.window));
    ThePages()[notebook][pageId] = std::move(source);
    return pageId;
}

void ShowPage(HWND notebook, ULONG pageId)
{
    auto book = ThePages().find(notebook);
    // A page that has a window is left alone, whether InsertPage was given that window or an
    // earlier call here made it.
    if (book == ThePages().end() || PageWindow(notebook, pageId))
        return;
    auto page = book->second.find(pageId);
    if (page == book->second.end())
        return;
    // A copy: the page's dialog procedure may insert or remove pages while it starts.
    PageSource source = page->second;
    // Declared outside the branch because dialog may point at it until CreateDialog returns.
    modules::DialogTemplate built;
    const modules::DialogTemplate *dialog = nullptr;
    if (source.build) {
        built = source.build();
        dialog = &built;
    } else {
        dialog = modules::FindDialog(source.resid, source.dlgid);
    }
    if (!dialog || !source.proc)
        return;
    HWND window = win::CreateDialog(notebook, notebook, source.proc, *dialog, source.createParams);
    // After a failed creation the page still has no window, so the next ShowPage for it tries
    // again.
    if (window)
        win::Send(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId), MPFROMHWND(window));
}

void ForgetPages(HWND notebook)
{
    ThePages().erase(notebook);
}

} // namespace shell
