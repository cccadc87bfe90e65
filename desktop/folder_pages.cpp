/*
 * Works the two "Folder" pages of a settings notebook through their controls and reports each step
 * on standard output. ActOnFolderPages finds the tab, then uses SetCheckBox on the first page and
 * PickKey on the second; both look up their control with FindControl. The first failure ends the
 * work with `error` set, and changes made before it are not undone.
 */
#include "folder_pages.h"

#include <iostream>

#include "base/printable_text.h"
#include "closing_key.h"
#include "keys.h"
#include "notebook_view.h"
#include "win/win_host.h"
#include "wptessik_access.h"

namespace desktop {
namespace {

using text::Quoted;

constexpr const char *kFolderTab = "Folder";

// The control of the page that shows `text`, or whose class is `className`.
HWND FindControl(HWND page, const std::string &className, const char *text = nullptr)
{
    // The first match in the order of the children wins; without `text`, that is the first control
    // of the class.
    for (HWND child : win::host::QueryChildren(page)) {
        auto info = win::host::QueryWindowInfo(child);
        if (info && info->className == className && (!text || info->text == text))
            return child;
    }
    return 0;
}

// Clicks the check box when it does not show `checked` already.
bool SetCheckBox(HWND page, const char *text, bool checked, std::string &error)
{
    HWND box = FindControl(page, WC_BUTTON, text);
    auto state = win::host::QueryCheckState(box);
    if (!state) {
        error = "the \"Folder\" page has no check box " + Quoted(text);
        return false;
    }
    // Only state 1 counts as checked. A box that already agrees is left alone, since a click would
    // change it.
    if ((*state == 1) == checked) {
        std::cout << "\"" << text << "\" shows " << (checked ? "[x]" : "[ ]") << " already\n";
        return true;
    }
    win::host::Click(box);
    std::cout << "Clicked \"" << text << "\"\n";
    return true;
}

bool PickKey(HWND page, LONG key, std::string &error)
{
    HWND list = FindControl(page, WC_COMBOBOX);
    std::string name = KeyName(key);
    // The key is matched by its exact displayed name. A list that cannot be queried ends in the
    // same error as a list without the key.
    if (auto info = win::host::QueryList(list))
        for (std::size_t i = 0; i < info->items.size(); ++i)
            if (info->items[i] == name) {
                win::host::PickListItem(list, static_cast<LONG>(i));
                std::cout << "Picked " << Quoted(name) << " in the list\n";
                return true;
            }
    error = "the key page lists no key " + Quoted(name);
    return false;
}

} // namespace

bool ActOnFolderPages(HWND notebook, const FolderPageChanges &wanted, bool quiet,
                      std::string &error)
{
    auto pages = NotebookPages(notebook);
    auto first = FindTab(pages, kFolderTab);
    // The second page is the one right after the tab's first. With the tab at index 3, the
    // notebook needs at least five pages.
    if (!first || *first + 1 >= pages.size()) {
        error = "the settings notebook has no \"Folder\" tab with two pages";
        return false;
    }
    HWND optionPage = TurnToPage(notebook, pages[*first].id);
    std::cout << "Turned to the \"Folder\" tab\n";
    // A change that is not set leaves its box alone. If the first box fails, the second is not
    // tried.
    if ((wanted.closeOnSettings &&
         !SetCheckBox(optionPage, kCloseOnSettingsText, *wanted.closeOnSettings, error)) ||
        (wanted.closeOnRun && !SetCheckBox(optionPage, kCloseOnRunText, *wanted.closeOnRun, error)))
        return false;
    // `quiet` leaves out only the drawing of the page; the progress lines are printed regardless.
    if (!quiet)
        PrintNotebook(std::cout, notebook);
    // Turned to even when no key is wanted, so that this page is drawn as well.
    HWND keyPage = TurnToPage(notebook, pages[*first + 1].id);
    std::cout << "Turned to page 2 of the \"Folder\" tab\n";
    // The class does not look at the result of its profile write: what the profile holds says.
    if (wanted.key &&
        (!PickKey(keyPage, *wanted.key, error) || !ClosingKeyStored(*wanted.key, error)))
        return false;
    if (!quiet)
        PrintNotebook(std::cout, notebook);
    return true;
}

} // namespace desktop
