// Submenus open where the pointer rests: an item with a submenu, pointed at for a moment, opens
// it, and an item beside an open submenu closes it again, so that a pointer passing over items
// on its way opens nothing. The moment is a deadline the program's event loop waits for
// (Screen::WaitLimit); the keyboard and clicks open submenus at once, as before.
#include <algorithm>
#include <utility>

#include "screen/screen_impl.h"
#include "win/win_host.h"

namespace screen {

// About what desktops wait before they open a submenu under a resting pointer.
constexpr std::chrono::milliseconds kHoverDelay{400};

void Screen::Impl::PointInMenu(const PointerEvent &event)
{
    Surface *surface = Find(event.window);
    const DisplayItem *hit = surface && surface->role == WindowRole::Menu
                                 ? HitTest(surface->painted, event.x, event.y)
                                 : nullptr;
    auto menu =
        hit && hit->kind == ItemKind::MenuItem ? win::host::QueryMenu(hit->hwnd) : std::nullopt;
    if (!menu) {
        hover = {};
        return;
    }
    // The columns up to the item's stay open; its own submenu opens, if it has one.
    std::vector<LONG> path(menu->openPath.begin(),
                           menu->openPath.begin() +
                               std::min<std::size_t>(hit->level, menu->openPath.size()));
    if (hit->state & kSubmenu)
        path.push_back(hit->index);
    if (path == menu->openPath)
        hover = {};
    else if (hover.menu != hit->hwnd || hover.path != path)
        hover = {hit->hwnd, std::move(path), std::chrono::steady_clock::now() + kHoverDelay};
}

void Screen::Impl::OpenRestedSubmenu()
{
    if (!hover.menu || std::chrono::steady_clock::now() < hover.due)
        return;
    Hover rested = std::exchange(hover, {});
    // False, and nothing done, when the menu went away meanwhile.
    win::host::OpenSubmenu(rested.menu, rested.path);
}

std::optional<std::chrono::milliseconds> Screen::Impl::UntilDue() const
{
    if (!hover.menu)
        return std::nullopt;
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(hover.due - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

} // namespace screen
