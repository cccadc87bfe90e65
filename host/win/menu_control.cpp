// The pop-up menu class: a top-level window listing items, some of which open a submenu beside
// it. Picking an item puts the menu away and then tells its owner which item it was.
#include <algorithm>
#include <utility>

#include "win/default_procedures.h"
#include "win/driver_notices.h"
#include "win/messages.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_styles.h"
#include "win/window_tree.h"

namespace win {
namespace {

struct MenuState : ControlState {
    host::MenuInfo info;
};

// The items of the menu PopupMenu is making, for its WM_CREATE; the creation data of a menu
// window is not read, since any caller of WinCreateWindow can give anything there.
thread_local std::vector<host::MenuItem> *t_itemsBeingMade = nullptr;

bool HasItem(const std::vector<host::MenuItem> &items, USHORT id)
{
    return std::any_of(items.begin(), items.end(), [&](const host::MenuItem &item) {
        return item.submenu.empty() ? item.id == id : HasItem(item.submenu, id);
    });
}

// Whether each index of the path names an item with a submenu, one level after the other.
bool IsSubmenuPath(const std::vector<host::MenuItem> &items, const std::vector<LONG> &path)
{
    const std::vector<host::MenuItem> *level = &items;
    for (LONG index : path) {
        if (index < 0 || index >= static_cast<LONG>(level->size()) ||
            (*level)[index].submenu.empty())
            return false;
        level = &(*level)[index].submenu;
    }
    return true;
}

} // namespace

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        auto state = std::make_unique<MenuState>();
        if (t_itemsBeingMade)
            state->info.items = std::move(*std::exchange(t_itemsBeingMade, nullptr));
        Get(hwnd)->control = std::move(state);
    }
    return DefWindowProc(hwnd, msg, mp1, mp2);
}

HWND host::PopupMenu(HWND owner, std::vector<MenuItem> items)
{
    if (!Get(owner) || owner == HWND_DESKTOP || items.empty())
        return 0;
    // The menu has its items from its WM_CREATE on, so that it is whole when it is first shown.
    t_itemsBeingMade = &items;
    HWND menu = CreateWindow({.className = WC_MENU, .style = WS_VISIBLE, .owner = owner});
    t_itemsBeingMade = nullptr;
    return menu;
}

std::optional<host::MenuInfo> host::QueryMenu(HWND hwndMenu)
{
    const MenuState *menu = ControlOf<MenuState>(hwndMenu);
    return menu ? std::optional<MenuInfo>(menu->info) : std::nullopt;
}

bool host::OpenSubmenu(HWND hwndMenu, std::vector<LONG> path)
{
    MenuState *menu = ControlOf<MenuState>(hwndMenu);
    if (!menu || !IsSubmenuPath(menu->info.items, path))
        return false;
    if (menu->info.openPath != path || menu->info.highlight != -1) {
        menu->info.openPath = std::move(path);
        menu->info.highlight = -1;
        NoticeLook(hwndMenu);
    }
    return true;
}

bool host::HighlightMenuItem(HWND hwndMenu, LONG index)
{
    MenuState *menu = ControlOf<MenuState>(hwndMenu);
    if (!menu)
        return false;
    // The last column shown: the submenu at the end of the open path.
    const std::vector<MenuItem> *column = &menu->info.items;
    for (LONG open : menu->info.openPath)
        column = &(*column)[open].submenu;
    if (index < -1 || index >= static_cast<LONG>(column->size()))
        return false;
    if (menu->info.highlight != index) {
        menu->info.highlight = index;
        NoticeLook(hwndMenu);
    }
    return true;
}

bool host::PickMenuItem(HWND hwndMenu, USHORT id)
{
    Window *window = Get(hwndMenu);
    MenuState *menu = ControlOf<MenuState>(hwndMenu);
    if (!menu || id == 0 || !HasItem(menu->info.items, id))
        return false;
    HWND owner = window->owner;
    DestroyWindow(hwndMenu);
    if (Get(owner))
        Deliver(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    return true;
}

} // namespace win
