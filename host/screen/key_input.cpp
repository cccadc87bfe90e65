// The keyboard: presses and releases become the window system's key state in the order they
// came. A key the keyboard repeats while it is held is no new press: it never flips the key's
// toggle bit, though it does move on through a list, a menu or the controls of a dialog.
#include <algorithm>

#include "screen/screen_impl.h"
#include "win/win_host.h"

namespace screen {
namespace {

// A key that only moves through what is shown, and may repeat.
bool Moves(LONG vkey)
{
    return vkey == VK_LEFT || vkey == VK_RIGHT || vkey == VK_UP || vkey == VK_DOWN ||
           vkey == VK_TAB || vkey == VK_BACKTAB;
}

} // namespace

HWND Screen::Impl::FocusedContainer() const
{
    HWND focus = win::host::QueryFocusWindow();
    auto info = win::host::QueryWindowInfo(focus);
    if (!info)
        return 0;
    if (info->className == WC_CONTAINER)
        return focus;
    for (HWND child : win::host::QueryChildren(focus)) {
        auto client = win::host::QueryWindowInfo(child);
        if (client && client->id == FID_CLIENT && client->className == WC_CONTAINER)
            return child;
    }
    return 0;
}

void Screen::Impl::OnKey(const KeyEvent &event)
{
    // Without a physical key of its own, the virtual key stands for its only key.
    unsigned code = event.code ? event.code : 0x10000u + static_cast<unsigned>(event.vkey);
    LONG vkey = event.vkey;
    if (!event.down) {
        if (keysDown.erase(code) && vkey && virtualDown[vkey] > 0 && --virtualDown[vkey] == 0)
            win::host::ReleaseKey(vkey);
        return;
    }
    bool repeat = !keysDown.insert(code).second || event.repeat;
    if (!repeat && vkey && ++virtualDown[vkey] == 1)
        win::host::PressKey(vkey);
    if (repeat && !Moves(vkey))
        return;

    if (vkey == VK_ESC) {
        // Escape puts away what lies in front: the pop-ups, else a message box with the keyboard.
        HWND active = win::host::QueryActive();
        if (AnyPopup())
            DismissPopups();
        else if (win::host::QueryMessageBox(active))
            WinSendMsg(active, WM_CLOSE, 0, 0);
        return;
    }
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.Popup()) {
            if (surface.role == WindowRole::List)
                ListKey(hwnd, vkey);
            else
                MenuKey(hwnd, vkey);
            return;
        }
    if (HWND container = FocusedContainer())
        ContainerKey(container, vkey, repeat);
    else
        ControlKey(win::host::QueryFocusWindow(), vkey, repeat);
}

// On a folder window's records: the arrow keys move the selection through the rows and columns
// as they are drawn, Enter opens the selected record, Shift+F10 or the menu key asks for its menu.
void Screen::Impl::ContainerKey(HWND container, LONG vkey, bool repeat)
{
    auto records = win::host::QueryContainer(container);
    if (!records || records->records.empty())
        return;
    LONG index = records->selection;
    // The records as they are drawn, row by row: the first row's length is the column count.
    // Those out of sight are not drawn.
    std::vector<const DisplayItem *> drawn;
    HWND window = 0;
    for (const auto &[hwnd, surface] : surfaces)
        for (const DisplayItem &item : surface.painted)
            if (item.kind == ItemKind::Record && item.hwnd == container) {
                drawn.push_back(&item);
                window = hwnd;
            }
    LONG columns = static_cast<LONG>(std::count_if(drawn.begin(), drawn.end(), [&](auto *item) {
        return item->rect.y == drawn.front()->rect.y;
    }));
    LONG step = 0;
    switch (vkey) {
    case VK_LEFT:
        step = -1;
        break;
    case VK_RIGHT:
        step = 1;
        break;
    case VK_UP:
        step = -std::max<LONG>(columns, 1);
        break;
    case VK_DOWN:
        step = std::max<LONG>(columns, 1);
        break;
    default:
        break;
    }
    if (step) {
        LONG next = index < 0 ? 0 : index + step;
        if (next >= 0 && next < static_cast<LONG>(records->records.size()))
            win::host::SelectRecord(container, next);
        return;
    }
    if (index < 0 || repeat)
        return;
    if (IsEnter(vkey)) {
        win::host::EnterRecord(container, index, true);
    } else if (vkey == VK_CONTEXTMENU || (vkey == VK_F10 && virtualDown[VK_SHIFT] > 0)) {
        for (const DisplayItem *record : drawn)
            if (record->index == index) { // the menu opens at the record
                const Rect &at = record->rect;
                menuAt = backend->ToScreen(window, {at.x + at.cx / 2, at.y + at.cy / 2});
            }
        win::host::RecordMenu(container, index, true);
    }
}

// In a pop-up menu the arrow keys go up and down a column, Right (or Enter) opens the submenu of
// the item reached and Left closes it again; Enter picks an item that opens none.
void Screen::Impl::MenuKey(HWND menu, LONG vkey)
{
    auto info = win::host::QueryMenu(menu);
    if (!info)
        return;
    const std::vector<win::host::MenuItem> *column = &info->items;
    for (LONG open : info->openPath)
        column = &(*column)[open].submenu;
    LONG last = static_cast<LONG>(column->size()) - 1;
    LONG at = info->highlight;
    const win::host::MenuItem *item = at >= 0 ? &(*column)[at] : nullptr;
    bool enter = IsEnter(vkey);
    if (vkey == VK_DOWN || vkey == VK_UP) {
        LONG next = at < 0 ? (vkey == VK_DOWN ? 0 : last) : at + (vkey == VK_DOWN ? 1 : -1);
        if (next >= 0 && next <= last)
            win::host::HighlightMenuItem(menu, next);
    } else if (item && !item->submenu.empty() && (enter || vkey == VK_RIGHT)) {
        std::vector<LONG> path = info->openPath;
        path.push_back(at);
        win::host::OpenSubmenu(menu, path);
        win::host::HighlightMenuItem(menu, 0);
    } else if (item && enter) {
        win::host::PickMenuItem(menu, item->id);
    } else if (vkey == VK_LEFT && !info->openPath.empty()) {
        std::vector<LONG> path = info->openPath;
        LONG back = path.back();
        path.pop_back();
        win::host::OpenSubmenu(menu, path);
        win::host::HighlightMenuItem(menu, back);
    }
}

// In a dropped list the arrow keys go through the items and Enter picks the one reached.
void Screen::Impl::ListKey(HWND list, LONG vkey)
{
    auto info = win::host::QueryList(list);
    if (!info || info->items.empty())
        return;
    LONG last = static_cast<LONG>(info->items.size()) - 1;
    LONG current = CurrentListItem(list);
    if (vkey == VK_DOWN || vkey == VK_UP) {
        LONG next = current == LIT_NONE ? 0 : current + (vkey == VK_DOWN ? 1 : -1);
        if (next >= 0 && next <= last && next != info->selection)
            win::host::MoveToListItem(list, next);
    } else if (IsEnter(vkey) && current >= 0) {
        win::host::PickListItem(list, current);
        win::host::DropList(list, false);
    }
}

void Screen::Impl::ResyncKeys(const std::vector<KeyboardKey> &keyboard)
{
    keysDown.clear();
    std::map<LONG, int> down;
    for (const KeyboardKey &key : keyboard) {
        if (key.down)
            keysDown.insert(key.code);
        if (key.vkey)
            down[key.vkey] += key.down ? 1 : 0;
    }
    for (const auto &[vkey, count] : down)
        win::host::SetKeyDown(vkey, count > 0);
    virtualDown = std::move(down);
}

} // namespace screen
