// The mouse: a click activates its frame first, then reaches the control it hit as the user's
// action on it. Every call into the window system may run window procedures that destroy
// windows (the class closes a folder window from inside a double-click), so nothing found
// before such a call is used after it: hit items are copies, surfaces are looked up again.
#include "screen/screen_impl.h"

#include <algorithm>

#include "win/win_host.h"

namespace screen {
namespace {

// The usual double-click interval.
constexpr unsigned long kDoubleClickMs = 500;

bool IsControl(ItemKind kind)
{
    switch (kind) {
    case ItemKind::CheckBox:
    case ItemKind::Button:
    case ItemKind::DropDown:
    case ItemKind::Container:
    case ItemKind::Record:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Screen::Impl::AnyPopup() const
{
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.Popup())
            return true;
    return false;
}

void Screen::Impl::DismissPopups()
{
    std::vector<std::pair<HWND, bool>> popups;
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.Popup())
            popups.emplace_back(hwnd, surface.role == WindowRole::List);
    for (auto [hwnd, list] : popups) {
        if (list)
            win::host::DropList(hwnd, false);
        else
            WinDestroyWindow(hwnd);
    }
}

void Screen::Impl::ActivateFor(HWND topLevel, const DisplayItem &hit)
{
    if (IsControl(hit.kind) && !(hit.state & kDisabled)) {
        if (win::host::QueryFocusWindow() != hit.hwnd)
            WinSetFocus(HWND_DESKTOP, hit.hwnd);
    } else if (win::host::QueryActive() != topLevel) {
        WinSetActiveWindow(HWND_DESKTOP, topLevel);
    }
}

void Screen::Impl::OnPointer(const PointerEvent &event)
{
    switch (event.type) {
    case PointerEvent::Type::Press:
        OnButtonPress(event);
        break;
    case PointerEvent::Type::Release:
        OnButtonRelease(event);
        break;
    case PointerEvent::Type::Motion:
        OnMotion(event);
        break;
    }
}

void Screen::Impl::OnButtonPress(const PointerEvent &event)
{
    Surface *surface = Find(event.window);
    if (!surface) {
        // Outside every window shown, seen while a pop-up is up.
        DismissPopups();
        return;
    }
    const DisplayItem *found = HitTest(surface->painted, event.x, event.y);
    if (surface->Popup()) {
        if (found && event.button == kLeftButton)
            PressInPopup(DisplayItem(*found));
        else if (!found)
            DismissPopups();
        return;
    }
    if (AnyPopup()) {
        // The click that puts a pop-up away does nothing else.
        DismissPopups();
        return;
    }
    if (!found)
        return;
    DisplayItem hit = *found;
    HWND topLevel = surface->hwnd;
    backend->Clicked(topLevel, event.time);
    ActivateFor(topLevel, hit);
    if (!win::host::QueryWindowInfo(hit.hwnd))
        return;
    PressInFrame(event, hit);
}

void Screen::Impl::PressInFrame(const PointerEvent &event, const DisplayItem &hit)
{
    if (event.button == kRightButton) {
        if (hit.kind != ItemKind::Record)
            return;
        menuAt = {event.screenX, event.screenY};
        win::host::SelectRecord(hit.hwnd, hit.index);
        win::host::RecordMenu(hit.hwnd, hit.index, false);
        return;
    }
    if (event.button != kLeftButton)
        return;
    switch (hit.kind) {
    case ItemKind::TitleBar:
        if (!backend->WindowManager() && hit.hwnd != desktop)
            drag = {event.window, event.x, event.y};
        break;
    case ItemKind::CheckBox:
    case ItemKind::Button:
        pressedButton = hit.hwnd; // it acts on the release
        break;
    case ItemKind::DropDown:
        if (auto list = win::host::QueryList(hit.hwnd))
            win::host::DropList(hit.hwnd, !list->dropped);
        break;
    case ItemKind::Tab:
    case ItemKind::Arrow:
        if (hit.id)
            WinSendMsg(hit.hwnd, BKM_TURNTOPAGE, MPFROMLONG(hit.id), 0);
        break;
    case ItemKind::Record: {
        bool twice = lastClick.container == hit.hwnd && lastClick.index == hit.index &&
                     event.time - lastClick.time <= kDoubleClickMs;
        if (twice) {
            lastClick = {};
            win::host::EnterRecord(hit.hwnd, hit.index, false);
        } else {
            lastClick = {hit.hwnd, hit.index, event.time};
            win::host::SelectRecord(hit.hwnd, hit.index);
        }
        break;
    }
    case ItemKind::Container:
        lastClick = {};
        win::host::SelectRecord(hit.hwnd, -1);
        break;
    default:
        break;
    }
}

void Screen::Impl::PressInPopup(const DisplayItem &hit)
{
    if (hit.kind == ItemKind::ListItem) {
        win::host::PickListItem(hit.hwnd, hit.index);
        win::host::DropList(hit.hwnd, false); // false, and harmless, when the list is gone
        return;
    }
    if (hit.kind != ItemKind::MenuItem)
        return;
    if (!(hit.state & kSubmenu)) {
        win::host::PickMenuItem(hit.hwnd, static_cast<USHORT>(hit.id));
        return;
    }
    auto menu = win::host::QueryMenu(hit.hwnd);
    if (!menu)
        return;
    std::vector<LONG> path(menu->openPath.begin(),
                           menu->openPath.begin() +
                               std::min<std::size_t>(hit.level, menu->openPath.size()));
    path.push_back(hit.index);
    win::host::OpenSubmenu(hit.hwnd, path);
}

void Screen::Impl::OnMotion(const PointerEvent &event)
{
    if (!drag.frame || event.window != drag.frame)
        return;
    Surface *surface = Find(drag.frame);
    if (!surface) {
        drag = {};
        return;
    }
    surface->x = event.screenX - drag.dx;
    surface->y = event.screenY - drag.dy;
    backend->Move(surface->hwnd, surface->x, surface->y);
}

void Screen::Impl::OnButtonRelease(const PointerEvent &event)
{
    if (event.button == kLeftButton)
        drag = {};
    HWND pressed = pressedButton;
    pressedButton = 0;
    if (!pressed || event.button != kLeftButton)
        return;
    Surface *surface = Find(event.window);
    const DisplayItem *hit = surface ? HitTest(surface->painted, event.x, event.y) : nullptr;
    // A check box toggles, a push button acts, when the mouse button comes up inside it.
    if (hit && (hit->kind == ItemKind::CheckBox || hit->kind == ItemKind::Button) &&
        hit->hwnd == pressed)
        win::host::Click(pressed);
}

} // namespace screen
