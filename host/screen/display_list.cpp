/*
 * Walks a window and its children through the window system's queries and appends an item for each
 * part that shows, parents before children, so that the order of the list is the order of
 * painting. A Builder serves one list: Frame, Menu or ListPopup starts it, and below a frame
 * Controls and Control call each other down the nested windows, each rectangle worked out from its
 * parent's. Nothing is kept between calls, so a list shows the state at the time of its queries.
 * HitTest reads a finished list backwards to find what lies on top.
 */
#include "screen/display_list.h"

#include <algorithm>

#include "screen/display_text.h"
#include "screen/entry_layout.h"
#include "screen/keyboard_window.h"
#include "screen/layout_sizes.h"
#include "screen/message_box_layout.h"
#include "screen/record_grid.h"
#include "win/win_host.h"

namespace screen {
namespace {

using win::host::WindowInfo;

// The low four bits tell the kinds of one class apart; the same value can mean something else in
// another class. Test the class name along with it, as IsGroupBox does.
ULONG Kind(const WindowInfo &info)
{
    return info.style & 0x000F;
}

bool IsVisible(const WindowInfo &info)
{
    return (info.style & WS_VISIBLE) != 0;
}

bool IsGroupBox(const WindowInfo &info)
{
    return info.className == WC_STATIC && Kind(info) == SS_GROUPBOX;
}

// Collects the items of one window, in pixels from that window's own top left corner. It keeps a
// reference to the metrics, which must outlive it.
class Builder {
  public:
    Builder(const TextMetrics &metrics) : m_(metrics), sizes_(metrics) {}

    std::vector<DisplayItem> items;

    // The border and face come first, then the title bar, whose height comes off the top of
    // `inside`. What is left shows one of three things, tried in this order: a dialog's controls,
    // a message box's lines and buttons, or the client window.
    void Frame(const WindowInfo &frame, Size size, TitleBar titleBar)
    {
        bool active = win::host::QueryActive() == frame.hwnd;
        unsigned state = active ? kActive : 0;
        Add(ItemKind::Frame, frame.hwnd, {0, 0, size.cx, size.cy}, state, frame.text);
        Rect inside = {kBorder, kBorder, size.cx - 2 * kBorder, size.cy - 2 * kBorder};
        if (titleBar != TitleBar::Managed && HasTitleBar(frame)) {
            Add(ItemKind::TitleBar, frame.hwnd, {inside.x, inside.y, inside.cx, sizes_.titleBar},
                state, DisplayText(frame.text));
            if (titleBar == TitleBar::WithClose) {
                // A square with kClosePad free above, below and to its right. With a title bar 20
                // high and a pad of 3 it is 14 wide and starts 17 pixels left of the inner right
                // edge.
                int side = sizes_.titleBar - 2 * kClosePad;
                Add(ItemKind::Close, frame.hwnd,
                    {inside.x + inside.cx - kClosePad - side, inside.y + kClosePad, side, side},
                    state);
            }
            inside.y += sizes_.titleBar;
            inside.cy -= sizes_.titleBar;
        }
        if (frame.dialog) {
            Controls(frame, inside);
            return;
        }
        if (auto box = LayOutMessageBox(frame.hwnd, m_, titleBar != TitleBar::Managed)) {
            MessageBox(*box);
            return;
        }
        // The client shows with its frame, whatever its own style says: a frame is made with a
        // client style of 0 as often as not.
        for (HWND child : win::host::QueryChildren(frame.hwnd)) {
            auto info = win::host::QueryWindowInfo(child);
            if (info && info->id == FID_CLIENT)
                Control(*info, inside);
        }
    }

    // The rectangles are used as laid out, not moved by `inside`: the layout was told whether the
    // screen draws a title bar. All the lines carry the one text window's handle.
    void MessageBox(const MessageBoxLayout &box)
    {
        for (const MessageBoxLayout::Line &line : box.lines)
            Add(ItemKind::Static, box.textWindow, line.rect, 0, line.text);
        for (const MessageBoxLayout::Button &button : box.buttons) {
            unsigned focused = win::host::QueryFocusWindow() == button.hwnd ? kFocused : 0;
            Add(ItemKind::Button, button.hwnd, button.rect, focused, button.text);
        }
    }

    // Follows the open submenus without recursion, one column a level: each pass looks for the
    // open entry and makes its submenu the next column. It ends at a column with no open entry, or
    // when the open entry's submenu is empty.
    void Menu(HWND menu)
    {
        auto info = win::host::QueryMenu(menu);
        if (!info)
            return;
        const std::vector<win::host::MenuItem> *column = &info->items;
        int x = 0, y = 0;
        for (int level = 0; column && !column->empty(); ++level) {
            int width = sizes_.MenuWidth(*column);
            int height = static_cast<int>(column->size()) * sizes_.menuItem + 2 * kMenuPad;
            Add(ItemKind::Menu, menu, {x, y, width, height}).level = level;
            // No entry has the index -1, so the column past the end of openPath opens nothing.
            // With openPath {2, 0}, level 0 opens entry 2, level 1 opens entry 0 and level 2 is
            // the last column.
            LONG open =
                level < static_cast<int>(info->openPath.size()) ? info->openPath[level] : -1;
            const std::vector<win::host::MenuItem> *next = nullptr;
            int nextY = y;
            for (std::size_t i = 0; i < column->size(); ++i) {
                const win::host::MenuItem &entry = (*column)[i];
                int itemY = y + kMenuPad + static_cast<int>(i) * sizes_.menuItem;
                unsigned state = entry.submenu.empty() ? 0 : kSubmenu;
                // The highlight is an index in the deepest open column; the columns before it show
                // the way there by kOpen instead.
                if (level == static_cast<int>(info->openPath.size()) &&
                    static_cast<LONG>(i) == info->highlight)
                    state |= kSelected;
                if (static_cast<LONG>(i) == open) {
                    state |= kOpen;
                    next = &entry.submenu;
                    // Less the padding, so that the submenu's first item lines up with the entry
                    // that opens it. With a padding of 2 and items 20 high, entry 1 lies at y +
                    // 22, its submenu starts at y + 20, and the first item there is at y + 22
                    // again.
                    nextY = itemY - kMenuPad;
                }
                DisplayItem &item =
                    Add(ItemKind::MenuItem, menu,
                        {x + kMenuPad, itemY, width - 2 * kMenuPad, sizes_.menuItem}, state,
                        DisplayText(entry.text));
                item.index = static_cast<LONG>(i);
                item.id = entry.id;
                item.level = level;
            }
            // Neighbouring columns overlap by one padding, the submenu on top as it is added
            // later.
            x += width - kMenuPad;
            y = nextY;
            column = next;
        }
    }

    void ListPopup(HWND list, int width)
    {
        auto info = win::host::QueryList(list);
        if (!info)
            return;
        // The 2 is one pixel above the items and one below. ListPopupHeight does the same sum, so
        // the two must change together: five items 16 high give 82.
        int height = static_cast<int>(info->items.size()) * sizes_.listItem + 2;
        Add(ItemKind::List, list, {0, 0, width, height});
        LONG current = CurrentListItem(list);
        for (std::size_t i = 0; i < info->items.size(); ++i) {
            unsigned state = static_cast<LONG>(i) == current ? kSelected : 0;
            Add(ItemKind::ListItem, list,
                {1, 1 + static_cast<int>(i) * sizes_.listItem, width - 2, sizes_.listItem}, state,
                DisplayText(info->items[i]))
                .index = static_cast<LONG>(i);
        }
    }

  private:
    // The reference is good until the next Add, which may move the items in memory. Callers set
    // index, id or level through it before they add anything else.
    DisplayItem &Add(ItemKind kind, HWND hwnd, Rect rect, unsigned state = 0, std::string text = {})
    {
        DisplayItem item;
        item.kind = kind;
        item.hwnd = hwnd;
        item.rect = rect;
        item.state = state;
        item.text = std::move(text);
        items.push_back(std::move(item));
        return items.back();
    }

    // A window for which no frame flags are found counts as having no title bar.
    static bool HasTitleBar(const WindowInfo &frame)
    {
        auto flags = win::host::QueryFrameFlags(frame.hwnd);
        return flags && (*flags & FCF_TITLEBAR);
    }

    // A child's rectangle in `area`, which shows `parent`: dialog units for a dialog's
    // controls, pixels otherwise, counted from the lower left.
    Rect Place(const WindowInfo &parent, const WindowInfo &child, const Rect &area) const
    {
        // Turns a distance from the parent's bottom into one from its top: in a dialog 100 units
        // high, a control at y 10 and 20 high has its top 70 units down. The dialog's own height
        // is used here, in units; the pixel case below counts from the height of `area`, so there
        // `area` must be the parent's full rectangle.
        if (parent.dialog) {
            int top = m_.UnitsToY(parent.cy - child.y - child.cy);
            return {area.x + m_.UnitsToX(child.x), area.y + top, m_.UnitsToX(child.cx),
                    m_.UnitsToY(child.cy)};
        }
        return {area.x + child.x, area.y + area.cy - child.y - child.cy, child.cx, child.cy};
    }

    // The visible children of `parent`, group boxes first and then bottom to top, so that what
    // lies inside a box and what lies on top are painted later.
    void Controls(const WindowInfo &parent, const Rect &area)
    {
        std::vector<WindowInfo> children;
        for (HWND child : win::host::QueryChildren(parent.hwnd))
            if (auto info = win::host::QueryWindowInfo(child); info && IsVisible(*info))
                children.push_back(*info);
        // Reversing puts the topmost child last. The partition has to be stable, or the boxes and
        // the other controls would lose that order among themselves.
        std::reverse(children.begin(), children.end());
        std::stable_partition(children.begin(), children.end(), IsGroupBox);
        for (const WindowInfo &child : children)
            Control(child, Place(parent, child, area));
    }

    // Picks the items by class name. A class not named here shows as a client window and goes back
    // to Controls for its children. Whether the window itself is visible is left to the caller:
    // Controls filters, while Frame shows the client regardless.
    void Control(const WindowInfo &info, const Rect &rect)
    {
        unsigned disabled = (info.style & WS_DISABLED) ? kDisabled : 0;
        unsigned focused = win::host::QueryFocusWindow() == info.hwnd ? kFocused : 0;
        std::string text = DisplayText(info.text);
        if (info.className == WC_CONTAINER) {
            Container(info, rect);
        } else if (info.className == WC_NOTEBOOK) {
            Notebook(info, rect);
        } else if (info.className == WC_STATIC) {
            Add(IsGroupBox(info) ? ItemKind::GroupBox : ItemKind::Static, info.hwnd, rect, disabled,
                text);
        } else if (info.className == WC_BUTTON) {
            ULONG kind = Kind(info);
            if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
                auto check = win::host::QueryCheckState(info.hwnd);
                // The box shows checked for a state of exactly 1; any other state, or none found,
                // shows it unchecked.
                Add(ItemKind::CheckBox, info.hwnd, rect,
                    disabled | focused | (check && *check == 1 ? kChecked : 0), text);
            } else {
                Add(ItemKind::Button, info.hwnd, rect, disabled | focused, text);
            }
        } else if (info.className == WC_ENTRYFIELD) {
            EntryField(info, rect, disabled | focused);
        } else if (info.className == WC_COMBOBOX) {
            // The template's height includes the dropped list; the box is one line.
            auto list = win::host::QueryList(info.hwnd);
            Rect box = {rect.x, rect.y, rect.cx, std::min(rect.cy, sizes_.dropDown)};
            Add(ItemKind::DropDown, info.hwnd, box,
                disabled | focused | (list && list->dropped ? kDropped : 0), text);
        } else {
            Add(ItemKind::Client, info.hwnd, rect, disabled, text);
            Controls(info, rect);
        }
    }

    // One line high, whatever the template says, as a drop-down's box is.
    void EntryField(const WindowInfo &info, const Rect &rect, unsigned state)
    {
        auto field = win::host::QueryEntryField(info.hwnd);
        if (!field)
            return;
        Rect box = {rect.x, rect.y, rect.cx, std::min(rect.cy, sizes_.dropDown)};
        EntryLayout layout(*field, box, m_);
        Add(ItemKind::EntryField, info.hwnd, box, state, layout.Shown()).level = layout.Origin();
        // Field, selection, cursor: each is painted over the one before, so the order matters. An
        // empty selection has no width and adds no item. The cursor depends on the kFocused bit
        // that the caller put in `state`.
        if (Rect selected = layout.Selection(); selected.cx > 0)
            Add(ItemKind::EntrySelection, info.hwnd, selected, state, layout.Shown()).level =
                layout.Origin();
        if (state & kFocused)
            Add(ItemKind::Cursor, info.hwnd, layout.Cursor(), state);
    }

    // Painted in layers: background, the records in the grid's order, the records placed by hand,
    // then the title editor or the selected record's label, and last the scroll bar.
    void Container(const WindowInfo &info, const Rect &rect)
    {
        Add(ItemKind::Container, info.hwnd, rect);
        // Asks for no records, just the total and the scroll position: the grid needs both before
        // it can tell which records are in sight.
        auto sizes = win::host::QueryContainerPart(info.hwnd, 0, 0);
        if (!sizes)
            return;
        // Only the rows in sight are read and laid out: the cost follows what shows, not the
        // folder.
        RecordGrid grid(rect, static_cast<LONG>(sizes->total), sizes->top, sizes_,
                        win::host::QueryPlacedRecords(info.hwnd));
        auto records = win::host::QueryContainerPart(
            info.hwnd, static_cast<std::size_t>(grid.FirstShown()),
            static_cast<std::size_t>(grid.EndShown() - grid.FirstShown()));
        if (!records)
            return;
        for (std::size_t n = 0; n < records->records.size(); ++n) {
            // The records read start at FirstShown(), but the items carry the index in the whole
            // container: with 40 as the first shown, the third record read is 42. Placed records
            // in this range are skipped, or they would be painted twice.
            LONG i = grid.FirstShown() + static_cast<LONG>(n);
            if (!grid.IsPlaced(i))
                Record(info.hwnd, grid, records->records[n], i, records->selection);
        }
        std::optional<win::host::ContainerRecord> selectedPlaced;
        const std::vector<LONG> placedShown = grid.PlacedShown();
        // A placed record can be in sight whatever its index, so each is read by a query of its
        // own. Painted after the others, it lies over them. The selected one is kept for its
        // label, which must wait until all the records are painted.
        for (LONG i : placedShown)
            if (auto placed =
                    win::host::QueryContainerPart(info.hwnd, static_cast<std::size_t>(i), 1);
                placed && !placed->records.empty()) {
                Record(info.hwnd, grid, placed->records[0], i, records->selection);
                if (i == records->selection)
                    selectedPlaced = placed->records[0];
            }
        // The records read begin with the first shown.
        LONG selected = records->selection - grid.FirstShown();
        const LONG editing = records->editing;
        // An editor whose record is scrolled out of sight is not painted. A placed record is
        // looked up among the placed ones shown; any other is in sight when its index lies in the
        // range of the grid.
        bool editingShown =
            editing >= 0 &&
            (grid.IsPlaced(editing)
                 ? std::find(placedShown.begin(), placedShown.end(), editing) != placedShown.end()
                 : editing >= grid.FirstShown() && editing < grid.EndShown());
        // At most one of these is painted. The editor goes first, as it lies over the same title
        // as the label would. The last case looks in the records read: with 40 as the first shown,
        // selection 42 is entry 2, and a selection before 40 comes out negative and is refused.
        if (editingShown)
            TitleEditor(records->editor, rect, grid.Cell(editing));
        else if (selectedPlaced)
            RecordLabel(info.hwnd, rect, grid, *selectedPlaced, records->selection);
        else if (selected >= 0 && static_cast<std::size_t>(selected) < records->records.size() &&
                 !grid.IsPlaced(records->selection))
            RecordLabel(info.hwnd, rect, grid, records->records[static_cast<std::size_t>(selected)],
                        records->selection);
        // After the records and the label, so that none of them covers the bar. The thumb's index
        // is a row, not a record.
        if (grid.HasScrollBar()) {
            Add(ItemKind::ScrollBar, info.hwnd, grid.Trough());
            Add(ItemKind::Thumb, info.hwnd, grid.Thumb()).index = grid.TopRow();
        }
    }

    // The entry field a record's title is edited in lies over the title, two cells wide where
    // the container has room.
    void TitleEditor(HWND editor, const Rect &area, const Rect &cell)
    {
        auto info = win::host::QueryWindowInfo(editor);
        if (!info)
            return;
        // Centred on the cell, then pushed inside the area, a pixel from either edge. A cell 80
        // wide at the left edge of an area 300 wide gives a width of 160 and a centred x of -40,
        // which becomes 1. The limit of area.cx - 2 also keeps the lower bound of std::clamp from
        // passing the upper, which it requires.
        int width = std::min(2 * cell.cx, area.cx - 2);
        int x =
            std::clamp(cell.x + (cell.cx - width) / 2, area.x + 1, area.x + area.cx - 1 - width);
        EntryField(*info, {x, cell.y + kRecordTitleTop, width, sizes_.dropDown},
                   win::host::QueryFocusWindow() == editor ? kFocused : 0);
    }

    void Record(HWND container, const RecordGrid &grid, const win::host::ContainerRecord &record,
                LONG index, LONG selection)
    {
        unsigned state = index == selection ? kSelected : 0;
        state |= record.inUse ? kInUse : 0;
        DisplayItem &item =
            Add(ItemKind::Record, container, grid.Cell(index), state, DisplayText(record.title));
        item.text2 = record.icon;
        item.index = index;
        item.id = record.id;
    }

    // The selected record's title, when its cell cuts it, shows whole: wrapped below the icon
    // into a label up to two cells wide, over the records below. Unlike a tip, it needs no
    // pointer and no waiting: the keyboard's selection shows its title as a click's does.
    void RecordLabel(HWND container, const Rect &area, const RecordGrid &grid,
                     const win::host::ContainerRecord &record, LONG index)
    {
        Rect cell = grid.Cell(index);
        std::string title = DisplayText(record.title);
        if (m_.TextWidth(title) <= cell.cx - 2 * kTextIndent)
            return;
        // Leaves a pixel at either side and the scroll bar's width. For a cell 80 wide at x 220 in
        // an area 300 wide at x 0 with no scroll bar, room is 298 and the width 160; centred it
        // would start at 180, so it moves to 139 and ends at 299. As the width is at most room,
        // the bounds of std::clamp stay in order.
        int room = area.cx - 2 - (grid.HasScrollBar() ? kScrollBarWidth : 0);
        int width = std::min(2 * cell.cx, room);
        if (width < cell.cx)
            return; // a container too narrow for a record of its own
        int x = std::clamp(cell.x + (cell.cx - width) / 2, area.x + 1, area.x + 1 + room - width);
        int height = m_.WrappedHeight(title, width - 2 * kTextIndent) + 4;
        DisplayItem &label = Add(ItemKind::RecordLabel, container,
                                 {x, cell.y + kRecordTitleTop, width, height}, kSelected, title);
        // The label covers other records and is hit before them; index and id tell a click on it
        // as one on its own record.
        label.index = index;
        label.id = record.id;
    }

    // From top to bottom: a row of tabs, the page, and a row with the status text and two arrows
    // at its right end. The top page's window passes through Controls, so its controls become
    // items as a dialog's do.
    void Notebook(const WindowInfo &info, const Rect &rect)
    {
        Add(ItemKind::Notebook, info.hwnd, rect);
        auto book = win::host::QueryNotebook(info.hwnd);
        if (!book)
            return;
        // The tab of the top page is the major tab at or before it: the pages after a major tab
        // belong to its section.
        ULONG topTab = 0;
        // With pages 1 (major), 2, 3 (major) and 4, and page 2 on top, this notes 1 and stops at
        // 2. The major test comes first, so that a major page on top finds its own tab.
        for (const win::host::NotebookPage &page : book->pages) {
            if (page.style & BKA_MAJOR)
                topTab = page.id;
            if (page.id == book->topPage)
                break;
        }
        // The keyboard on the tabs shows on the top one.
        unsigned focused = KeyboardWindow() == info.hwnd ? kFocused : 0;
        int x = rect.x + kTabGap;
        for (const win::host::NotebookPage &page : book->pages) {
            if (!(page.style & BKA_MAJOR))
                continue;
            std::string text = DisplayText(page.tabText);
            int width = m_.TextWidth(text) + 2 * kTabPad;
            // The `|` binds tighter than the `?`, so kFocused goes with kTop and no other tab gets
            // it.
            DisplayItem &tab = Add(ItemKind::Tab, info.hwnd, {x, rect.y, width, sizes_.tab},
                                   page.id == topTab ? kTop | focused : 0, text);
            tab.id = page.id;
            x += width + kTabGap;
        }
        Rect page = {rect.x + kPageMargin, rect.y + sizes_.tab + kPageMargin,
                     rect.cx - 2 * kPageMargin,
                     rect.cy - sizes_.tab - sizes_.status - 2 * kPageMargin};
        Add(ItemKind::Page, info.hwnd, page).id = book->topPage;
        auto top = std::find_if(book->pages.begin(), book->pages.end(),
                                [&](const auto &p) { return p.id == book->topPage; });
        if (top != book->pages.end() && top->window) {
            if (auto window = win::host::QueryWindowInfo(top->window)) {
                // A page made from a dialog template keeps the size its units give, whatever room
                // the notebook has; any other window fills the page. Controls places the children
                // in this rectangle.
                Rect at = {page.x, page.y, m_.UnitsToX(window->cx), m_.UnitsToY(window->cy)};
                if (!window->dialog)
                    at = {page.x, page.y, page.cx, page.cy};
                Add(ItemKind::Client, window->hwnd, at);
                Controls(*window, at);
            }
        }
        int statusY = rect.y + rect.cy - sizes_.status;
        // Two squares as high as the status row, taken off the status text's width. In a notebook
        // 200 wide with a margin of 5 and a row 20 high, the text is 150 wide from 5, and the
        // arrows start at 160 and 180.
        int arrows = 2 * sizes_.status;
        std::string status = top == book->pages.end() ? "" : DisplayText(top->statusText);
        Add(ItemKind::StatusLine, info.hwnd,
            {rect.x + kPageMargin, statusY, rect.cx - 2 * kPageMargin - arrows, sizes_.status}, 0,
            status);
        // With no page on top, as in an empty notebook, both arrows are disabled. These tests also
        // guard the step to a neighbour below, which would leave the vector at either end, and the
        // test for end() has to come before `top + 1`.
        bool first = top == book->pages.begin() || top == book->pages.end();
        bool last = top == book->pages.end() || top + 1 == book->pages.end();
        for (int i = 0; i < 2; ++i) {
            DisplayItem &arrow = Add(ItemKind::Arrow, info.hwnd,
                                     {rect.x + rect.cx - arrows + i * sizes_.status, statusY,
                                      sizes_.status, sizes_.status},
                                     (i == 0 ? first : last) ? kDisabled : 0);
            arrow.index = i;
            // The id is the page the arrow leads to; it stays 0 on a disabled arrow.
            if (!(arrow.state & kDisabled))
                arrow.id = (top + (i == 0 ? -1 : 1))->id;
        }
    }

    const TextMetrics &m_;
    LayoutSizes sizes_;
};

} // namespace

// A window that isn't found gives an empty list. A menu takes no notice of `size`, as its columns
// follow from their items, which lets PreferredSize measure one by building it.
std::vector<DisplayItem> BuildWindowList(HWND topLevel, Size size, const TextMetrics &metrics,
                                         TitleBar titleBar)
{
    Builder builder(metrics);
    auto info = win::host::QueryWindowInfo(topLevel);
    if (!info)
        return {};
    if (info->className == WC_MENU)
        builder.Menu(topLevel);
    else
        builder.Frame(*info, size, titleBar);
    // A member is not moved by a plain return, so without std::move the whole list would be
    // copied.
    return std::move(builder.items);
}

std::vector<DisplayItem> BuildListPopup(HWND list, int width, const TextMetrics &metrics)
{
    Builder builder(metrics);
    builder.ListPopup(list, width);
    return std::move(builder.items);
}

LONG CurrentListItem(HWND list)
{
    auto info = win::host::QueryList(list);
    if (!info)
        return LIT_NONE;
    if (info->selection != LIT_NONE)
        return info->selection;
    // Compares with the box's text as it is, not as DisplayText would show it. Of several equal
    // items the first is taken.
    auto shown =
        std::find(info->items.begin(), info->items.end(), win::host::QueryWindowInfo(list)->text);
    return shown == info->items.end() ? LIT_NONE : static_cast<LONG>(shown - info->items.begin());
}

int ListPopupHeight(HWND list, const TextMetrics &metrics)
{
    auto info = win::host::QueryList(list);
    return (info ? static_cast<int>(info->items.size()) : 0) * LayoutSizes(metrics).listItem + 2;
}

Size PreferredSize(HWND topLevel, const TextMetrics &metrics, TitleBar titleBar)
{
    auto info = win::host::QueryWindowInfo(topLevel);
    if (!info)
        return {};
    if (info->className == WC_MENU) {
        // The menu with every open submenu: the union of what its items cover.
        Size size;
        // The columns start at (0, 0) and go right and down from there, so the farthest right and
        // bottom edges are the size: columns from 0 to 100 and from 98 to 180 need a width of 180.
        for (const DisplayItem &item : BuildWindowList(topLevel, {}, metrics)) {
            size.cx = std::max(size.cx, item.rect.x + item.rect.cx);
            size.cy = std::max(size.cy, item.rect.y + item.rect.cy);
        }
        return size;
    }
    // A managed window is measured without a title bar of the screen's, in step with Frame, which
    // then paints none.
    return LayoutSizes(metrics).FrameSize(*info, titleBar != TitleBar::Managed);
}

// The pointer goes into `items` and holds only while that vector lives unchanged, so a list made
// just for the call must not be passed.
const DisplayItem *HitTest(const std::vector<DisplayItem> &items, int x, int y)
{
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->kind != ItemKind::DragOutline && it->rect.Contains(x, y))
            return &*it;
    return nullptr;
}

} // namespace screen
