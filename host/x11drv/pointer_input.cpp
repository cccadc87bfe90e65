// The mouse: a click activates its frame first, then reaches the control it hit as the user's
// action on it. Every call into the window system may run window procedures that destroy
// windows (the class closes a folder window from inside a double-click), so nothing found
// before such a call is used after it: hit items are copies, surfaces are looked up again.
#include "x11drv/driver_impl.h"

#include <algorithm>

#include "win/win_host.h"

namespace x11drv {
namespace {

constexpr unsigned kLeft = Button1;
constexpr unsigned kRight = Button3;
// The usual double-click interval.
constexpr Time kDoubleClickMs = 500;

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

bool Driver::Impl::AnyPopup() const
{
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.popup)
            return true;
    return false;
}

void Driver::Impl::DismissPopups()
{
    std::vector<std::pair<HWND, bool>> popups;
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.popup)
            popups.emplace_back(hwnd, surface.list);
    for (auto [hwnd, list] : popups) {
        if (list)
            win::host::DropList(hwnd, false);
        else
            WinDestroyWindow(hwnd);
    }
}

void Driver::Impl::ActivateFor(HWND topLevel, const DisplayItem &hit)
{
    if (IsControl(hit.kind) && !(hit.state & kDisabled)) {
        if (win::host::QueryFocusWindow() != hit.hwnd)
            WinSetFocus(HWND_DESKTOP, hit.hwnd);
    } else if (win::host::QueryActive() != topLevel) {
        WinSetActiveWindow(HWND_DESKTOP, topLevel);
    }
}

void Driver::Impl::OnButtonPress(const XButtonEvent &event)
{
    auto at = byWindow.find(event.window);
    Surface *surface = at == byWindow.end() ? nullptr : Find(at->second);
    if (!surface) {
        // Outside every window of ours, seen through the pop-up's grab.
        DismissPopups();
        return;
    }
    const DisplayItem *found = HitTest(surface->painted, event.x, event.y);
    if (surface->popup) {
        if (found && event.button == kLeft)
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
    if (!windowManager) {
        // A click gives its frame the keyboard, also when another program took it meanwhile.
        XSetInputFocus(display, surface->window, RevertToParent, event.time);
        focused = surface->window;
    }
    ActivateFor(topLevel, hit);
    if (!win::host::QueryWindowInfo(hit.hwnd))
        return;
    PressInFrame(event, hit);
}

void Driver::Impl::PressInFrame(const XButtonEvent &event, const DisplayItem &hit)
{
    if (event.button == kRight) {
        if (hit.kind != ItemKind::Record)
            return;
        menuX = event.x_root;
        menuY = event.y_root;
        win::host::SelectRecord(hit.hwnd, hit.index);
        win::host::RecordMenu(hit.hwnd, hit.index, false);
        return;
    }
    if (event.button != kLeft)
        return;
    switch (hit.kind) {
    case ItemKind::TitleBar:
        if (!windowManager && hit.hwnd != desktop)
            drag = {event.window, event.x, event.y};
        break;
    case ItemKind::CheckBox:
        pressedCheckBox = hit.hwnd; // it toggles on the release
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

void Driver::Impl::PressInPopup(const DisplayItem &hit)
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

void Driver::Impl::OnMotion(const XMotionEvent &event)
{
    if (!drag.window || event.window != drag.window)
        return;
    // Only where the pointer is now counts: the motions queued behind this one are skipped.
    XMotionEvent latest = event;
    XEvent next;
    while (XCheckTypedWindowEvent(display, drag.window, MotionNotify, &next))
        latest = next.xmotion;
    auto at = byWindow.find(drag.window);
    Surface *surface = at == byWindow.end() ? nullptr : Find(at->second);
    if (!surface) {
        drag = {};
        return;
    }
    surface->x = latest.x_root - drag.dx;
    surface->y = latest.y_root - drag.dy;
    XMoveWindow(display, surface->window, surface->x, surface->y);
}

void Driver::Impl::OnButtonRelease(const XButtonEvent &event)
{
    if (event.button == kLeft)
        drag = {};
    HWND pressed = pressedCheckBox;
    pressedCheckBox = 0;
    if (!pressed || event.button != kLeft)
        return;
    auto at = byWindow.find(event.window);
    Surface *surface = at == byWindow.end() ? nullptr : Find(at->second);
    const DisplayItem *hit = surface ? HitTest(surface->painted, event.x, event.y) : nullptr;
    // A check box toggles when the button comes up inside it.
    if (hit && hit->kind == ItemKind::CheckBox && hit->hwnd == pressed)
        win::host::Click(pressed);
}

} // namespace x11drv
