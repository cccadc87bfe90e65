// The keyboard: presses and releases become the window system's key state in the order they
// came. A key held down repeats as further presses (detectable auto-repeat), which are dropped:
// a repeat must not flip a key's toggle bit.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>

#include "win/win_host.h"
#include "x11drv/driver_impl.h"
#include "x11drv/key_map.h"

namespace x11drv {
namespace {

LONG VirtualKeyOfCode(Display *display, unsigned keycode)
{
    // The symbol without modifiers: Shift+F10 is F10.
    return VirtualKeyOf(XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0));
}

} // namespace

HWND Driver::Impl::FocusedContainer() const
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

void Driver::Impl::OnKeyPress(const XKeyEvent &event)
{
    if (!keysDown.insert(event.keycode).second)
        return; // a repeat of a key that is down
    LONG vkey = VirtualKeyOfCode(display, event.keycode);
    if (vkey && ++virtualDown[vkey] == 1)
        win::host::PressKey(vkey);

    KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(event.keycode), 0, 0);
    if (keysym == XK_Escape) {
        DismissPopups();
        return;
    }
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.popup) {
            if (surface.list)
                ListKey(hwnd, keysym);
            else
                MenuKey(hwnd, keysym);
            return;
        }
    if (HWND container = FocusedContainer())
        ContainerKey(container, keysym);
    else
        ControlKey(win::host::QueryFocusWindow(), keysym);
}

// On a folder window's records: the arrow keys move the selection through the rows and columns
// as they are drawn, Enter opens the selected record, Shift+F10 or the Menu key asks for its menu.
void Driver::Impl::ContainerKey(HWND container, KeySym keysym)
{
    auto records = win::host::QueryContainer(container);
    if (!records || records->records.empty())
        return;
    LONG index = records->selection;
    // The records as they are drawn, row by row: the first row's length is the column count.
    std::vector<const DisplayItem *> drawn;
    Window window = 0;
    for (const auto &[hwnd, surface] : surfaces)
        for (const DisplayItem &item : surface.painted)
            if (item.kind == ItemKind::Record && item.hwnd == container) {
                drawn.push_back(&item);
                window = surface.window;
            }
    LONG columns = static_cast<LONG>(std::count_if(drawn.begin(), drawn.end(), [&](auto *item) {
        return item->rect.y == drawn.front()->rect.y;
    }));
    LONG step = 0;
    switch (keysym) {
    case XK_Left:
        step = -1;
        break;
    case XK_Right:
        step = 1;
        break;
    case XK_Up:
        step = -std::max<LONG>(columns, 1);
        break;
    case XK_Down:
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
    if (index < 0)
        return;
    if (keysym == XK_Return || keysym == XK_KP_Enter) {
        win::host::EnterRecord(container, index, true);
    } else if (keysym == XK_Menu || (keysym == XK_F10 && virtualDown[VK_SHIFT] > 0)) {
        if (index < static_cast<LONG>(drawn.size())) { // the menu opens at the record
            const Rect &at = drawn[index]->rect;
            Window child = 0;
            XTranslateCoordinates(display, window, root, at.x + at.cx / 2, at.y + at.cy / 2, &menuX,
                                  &menuY, &child);
        }
        win::host::RecordMenu(container, index, true);
    }
}

// In a pop-up menu the arrow keys go up and down a column, Right (or Enter) opens the submenu of
// the item reached and Left closes it again; Enter picks an item that opens none.
void Driver::Impl::MenuKey(HWND menu, KeySym keysym)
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
    bool enter = keysym == XK_Return || keysym == XK_KP_Enter;
    if (keysym == XK_Down || keysym == XK_Up) {
        LONG next = at < 0 ? (keysym == XK_Down ? 0 : last) : at + (keysym == XK_Down ? 1 : -1);
        if (next >= 0 && next <= last)
            win::host::HighlightMenuItem(menu, next);
    } else if (item && !item->submenu.empty() && (enter || keysym == XK_Right)) {
        std::vector<LONG> path = info->openPath;
        path.push_back(at);
        win::host::OpenSubmenu(menu, path);
        win::host::HighlightMenuItem(menu, 0);
    } else if (item && enter) {
        win::host::PickMenuItem(menu, item->id);
    } else if (keysym == XK_Left && !info->openPath.empty()) {
        std::vector<LONG> path = info->openPath;
        LONG back = path.back();
        path.pop_back();
        win::host::OpenSubmenu(menu, path);
        win::host::HighlightMenuItem(menu, back);
    }
}

// In a dropped list the arrow keys go through the items and Enter picks the one reached.
void Driver::Impl::ListKey(HWND list, KeySym keysym)
{
    auto info = win::host::QueryList(list);
    if (!info || info->items.empty())
        return;
    LONG last = static_cast<LONG>(info->items.size()) - 1;
    LONG current = CurrentListItem(list);
    if (keysym == XK_Down || keysym == XK_Up) {
        LONG next = current == LIT_NONE ? 0 : current + (keysym == XK_Down ? 1 : -1);
        if (next >= 0 && next <= last && next != info->selection)
            win::host::MoveToListItem(list, next);
    } else if ((keysym == XK_Return || keysym == XK_KP_Enter) && current >= 0) {
        win::host::PickListItem(list, current);
        win::host::DropList(list, false);
    }
}

void Driver::Impl::OnKeyRelease(XKeyEvent &event)
{
    // Without detectable auto-repeat a repeat comes as a release and a press at the same time.
    // With it, such a pair is the user's (or XTest's) quick release and press, and counts.
    if (!detectableRepeat && XEventsQueued(display, QueuedAfterReading)) {
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type == KeyPress && next.xkey.keycode == event.keycode &&
            next.xkey.time == event.time) {
            XNextEvent(display, &next);
            return;
        }
    }
    if (!keysDown.erase(event.keycode))
        return;
    LONG vkey = VirtualKeyOfCode(display, event.keycode);
    if (vkey && virtualDown[vkey] > 0 && --virtualDown[vkey] == 0)
        win::host::ReleaseKey(vkey);
}

void Driver::Impl::ResyncKeys()
{
    char keymap[32] = {};
    XQueryKeymap(display, keymap);
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    keysDown.clear();
    std::map<LONG, int> down;
    for (int code = minCode; code <= maxCode; ++code) {
        LONG vkey = VirtualKeyOfCode(display, static_cast<unsigned>(code));
        bool isDown = keymap[code / 8] & (1 << (code % 8));
        if (isDown)
            keysDown.insert(static_cast<unsigned>(code));
        if (vkey)
            down[vkey] += isDown ? 1 : 0;
    }
    for (const auto &[vkey, count] : down)
        win::host::SetKeyDown(vkey, count > 0);
    virtualDown = std::move(down);
}

} // namespace x11drv
