/*
 * Turns font metrics and window contents into pixel sizes. The constructor derives the heights and
 * cell sizes once, and the methods add up what a menu, a folder or a frame needs. FrameSize tries
 * a dialog's own units first, then a message box, then the client, handing containers on to
 * FolderSize.
 */
#include "screen/layout_sizes.h"

#include <algorithm>

#include "screen/display_list.h"
#include "screen/display_text.h"
#include "screen/message_box_layout.h"

namespace screen {
namespace {

constexpr Size kFolderSize = {520, 360};
constexpr Size kMinimumSize = {360, 240};

} // namespace

// Keeps a reference to the metrics, so they must outlive this object.
LayoutSizes::LayoutSizes(const TextMetrics &m)
    : metrics(m), titleBar(m.LineHeight() + 8), tab(m.LineHeight() + 10),
      status(m.LineHeight() + 8), dropDown(m.LineHeight() + 8), listItem(m.LineHeight() + 4),
      menuItem(m.LineHeight() + 8), cellWidth(std::max(12 * m.CharWidth(), 88)),
      cellHeight(kIconSize + 10 + m.LineHeight())
{
}

int LayoutSizes::MenuWidth(const std::vector<win::host::MenuItem> &column) const
{
    int widest = 0;
    for (const win::host::MenuItem &item : column)
        widest = std::max(widest, metrics.TextWidth(DisplayText(item.text)));
    // Room for the text, and for the arrow of an item with a submenu.
    return widest + 2 * kMenuPad + 3 * metrics.CharWidth() + 2 * kTextIndent;
}

// A folder window is as tall as its records need, so that none is out of sight (the screen
// sets the limit).
Size LayoutSizes::FolderSize(HWND container, int chrome) const
{
    auto info = win::host::QueryContainerPart(container, 0, 0);
    int count = info ? static_cast<int>(info->total) : 0;
    int inside = kFolderSize.cx - 2 * kBorder;
    // With 88-pixel cells, (514 - 8) / 96 gives 5 columns, and 12 records then take 3 rows. An
    // empty folder has no rows and gets the standard height.
    int columns = std::max(1, (inside - kCellGap) / (cellWidth + kCellGap));
    int rows = (count + columns - 1) / columns;
    int height = chrome + kCellGap + rows * (cellHeight + kCellGap);
    return {kFolderSize.cx, std::max(kFolderSize.cy, height)};
}

Size LayoutSizes::FrameSize(const win::host::WindowInfo &frame, bool titled) const
{
    auto flags = win::host::QueryFrameFlags(frame.hwnd);
    int title = titled && flags && (*flags & FCF_TITLEBAR) ? titleBar : 0;
    int chrome = 2 * kBorder;
    if (frame.dialog)
        return {metrics.UnitsToX(frame.cx) + chrome, metrics.UnitsToY(frame.cy) + title + chrome};
    // The box's size already includes its borders and title bar, so no chrome is added.
    if (auto box = LayOutMessageBox(frame.hwnd, metrics, titled))
        return box->size;
    for (HWND child : win::host::QueryChildren(frame.hwnd)) {
        auto client = win::host::QueryWindowInfo(child);
        if (!client || client->id != FID_CLIENT)
            continue;
        if (client->className == WC_CONTAINER)
            return FolderSize(child, title + chrome);
        if (client->className != WC_NOTEBOOK)
            return kFolderSize;
        auto book = win::host::QueryNotebook(child);
        Size page = kMinimumSize;
        int tabs = kTabGap;
        // A notebook that can't be queried has no pages here and ends up at the minimum page size.
        for (const win::host::NotebookPage &p : book ? book->pages : decltype(book->pages){}) {
            if (p.style & BKA_MAJOR)
                tabs += metrics.TextWidth(DisplayText(p.tabText)) + 2 * kTabPad + kTabGap;
            // A page without a tab of its own still counts towards the largest page.
            if (auto window = win::host::QueryWindowInfo(p.window); window && window->dialog) {
                page.cx = std::max(page.cx, metrics.UnitsToX(window->cx));
                page.cy = std::max(page.cy, metrics.UnitsToY(window->cy));
            }
        }
        return {std::max(tabs, page.cx + 2 * kPageMargin) + chrome,
                page.cy + tab + status + 2 * kPageMargin + title + chrome};
    }
    return kMinimumSize;
}

} // namespace screen
