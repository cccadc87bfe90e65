// A settings notebook as a user sees it: the tabs in order, the page on top and its status line,
// and that page drawn.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/types.h"
#include "win/win_host.h"

namespace desktop
{

// The notebook of a settings view (its frame's client); 0 when `frame` is no settings view.
HWND NotebookOf(HWND frame);
std::vector<win::host::NotebookPage> NotebookPages(HWND notebook);
// The page whose major tab reads `tab`.
std::optional<std::size_t> FindTab(const std::vector<win::host::NotebookPage> &pages,
                                   const std::string &tab);
// Turns to the page as a user who picks it does; the page's window, made when first shown.
HWND TurnToPage(HWND notebook, ULONG pageId);

void PrintNotebook(std::ostream &out, HWND notebook);

} // namespace desktop
