// The mouse: a click activates its frame first, then reaches the control it hit as the user's
// action on it. Every call into the window system may run window procedures that destroy
// windows (the class closes a folder window from inside a double-click), so nothing found
// before such a call is used after it: hit items are copies, surfaces are looked up again.
#include "screen/screen_impl.h"

#include <algorithm>
#include <utility>

#include "win/win_host.h"

namespace screen {
namespace {

// The usual double-click interval.
constexpr unsigned long kDoubleClickMs = 500;
// How far along a border from a corner a press resizes both edges of the corner.
constexpr int kCorner = 16;

bool IsControl(ItemKind kind)
{
    switch (kind) {
    case ItemKind::CheckBox:
    case ItemKind::Button:
    case ItemKind::DropDown:
    case ItemKind::Container:
    case ItemKind::Record:
    case ItemKind::Tab: // the keyboard goes to the tabs
    case ItemKind::EntryField:
    case ItemKind::EntrySelection:
    case ItemKind::Cursor:
        return true;
    default:
        return false;
    }
}

// The parts of an entry field, which the pointer places the cursor in alike.
bool IsEntryPart(ItemKind kind)
{
    return kind == ItemKind::EntryField || kind == ItemKind::EntrySelection ||
           kind == ItemKind::Cursor;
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

void Screen::Impl::CloseFrame(HWND frame)
{
    Surface *surface = Find(frame);
    if (surface && !surface->Popup())
        WinSendMsg(frame, WM_CLOSE, 0, 0);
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
    case PointerEvent::Type::Wheel:
        OnWheel(event);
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
    if (hit.kind == ItemKind::RecordLabel) // the selected record's title, grown
        hit.kind = ItemKind::Record;
    HWND topLevel = surface->hwnd;
    backend->Clicked(topLevel, event.time);
    KeepRecordEditUnless(hit.hwnd);
    if (!win::host::QueryWindowInfo(hit.hwnd)) // the rename changed what the window shows
        return;
    if (event.button == kLeftButton && StartResize(event, *surface)) {
        hit = DisplayItem{}; // the border: the frame is activated and nothing else is pressed
        hit.hwnd = topLevel;
    }
    ActivateFor(topLevel, hit);
    if (!win::host::QueryWindowInfo(hit.hwnd))
        return;
    PressInFrame(event, hit);
}

void Screen::Impl::PressInFrame(const PointerEvent &event, const DisplayItem &hit)
{
    if (IsEntryPart(hit.kind) && !(hit.state & kDisabled)) {
        PressInEntry(event, hit);
        return;
    }
    if (event.button == kRightButton) {
        menuAt = {event.screenX, event.screenY};
        if (hit.kind == ItemKind::Record) {
            win::host::SelectRecord(hit.hwnd, hit.index);
            NoteOpenedFrom(hit.hwnd, hit.index);
            win::host::RecordMenu(hit.hwnd, hit.index, false);
        } else if (hit.kind == ItemKind::Container) { // its empty space: the folder's own menu
            lastClick = {};
            win::host::BackgroundMenu(hit.hwnd, false);
        }
        return;
    }
    if (event.button != kLeftButton)
        return;
    switch (hit.kind) {
    case ItemKind::TitleBar:
        if (!backend->WindowManager() && hit.hwnd != win::host::QueryBottomWindow())
            drag = {event.window, event.x, event.y};
        break;
    case ItemKind::Close:
        pressedClose = hit.hwnd; // it closes on the release
        break;
    case ItemKind::ScrollBar:
    case ItemKind::Thumb:
        PressInScrollBar(event, hit);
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
            NoteOpenedFrom(hit.hwnd, hit.index);
            win::host::EnterRecord(hit.hwnd, hit.index, false);
        } else {
            lastClick = {hit.hwnd, hit.index, event.time};
            win::host::SelectRecord(hit.hwnd, hit.index);
            PressOnRecord(event, hit);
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

// Without a window manager a frame with a sizing border is resized by it: the edge pressed
// follows the pointer, or both edges of a corner.
bool Screen::Impl::StartResize(const PointerEvent &event, Surface &surface)
{
    auto flags = win::host::QueryFrameFlags(surface.hwnd);
    if (backend->WindowManager() || surface.role != WindowRole::Frame || !flags ||
        !(*flags & FCF_SIZEBORDER))
        return false;
    int x = event.x, y = event.y, cx = surface.size.cx, cy = surface.size.cy;
    bool across = x < kBorder || x >= cx - kBorder; // on the left or right border
    bool along = y < kBorder || y >= cy - kBorder;  // on the top or bottom border
    if (!across && !along)
        return false;
    Point at = backend->ToScreen(surface.hwnd, {0, 0});
    resize = {surface.hwnd,
              x < (along ? kCorner : kBorder),
              x >= cx - (along ? kCorner : kBorder),
              y < (across ? kCorner : kBorder),
              y >= cy - (across ? kCorner : kBorder),
              {at.x, at.y, cx, cy},
              {event.screenX, event.screenY}};
    return true;
}

void Screen::Impl::ResizeTo(const PointerEvent &event)
{
    Surface *surface = Find(resize.frame);
    if (!surface) {
        resize = {};
        return;
    }
    int dx = event.screenX - resize.from.x, dy = event.screenY - resize.from.y;
    Rect r = resize.start;
    if (resize.left)
        r.cx -= dx;
    if (resize.right)
        r.cx += dx;
    if (resize.top)
        r.cy -= dy;
    if (resize.bottom)
        r.cy += dy;
    r.cx = std::max(r.cx, kLeastFrame.cx);
    r.cy = std::max(r.cy, kLeastFrame.cy);
    // The edges that do not follow stay where they were.
    if (resize.left)
        r.x = resize.start.x + resize.start.cx - r.cx;
    if (resize.top)
        r.y = resize.start.y + resize.start.cy - r.cy;
    MoveFrame(*surface, r);
    surface->sized = true;
    TellModel(*surface);
}

void Screen::Impl::OnMotion(const PointerEvent &event)
{
    if (entryDrag.field && event.window) {
        DragInEntry(event);
        return;
    }
    if (recordDrag.container) {
        DragRecord(event);
        return;
    }
    if (resize.frame && event.window == resize.frame) {
        ResizeTo(event);
        return;
    }
    if (thumbDrag.container) {
        DragThumb(event);
        return;
    }
    if (Surface *over = Find(event.window); over && over->role == WindowRole::Menu) {
        PointInMenu(event);
        return;
    }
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
    TellModel(*surface);
}

void Screen::Impl::OnButtonRelease(const PointerEvent &event)
{
    if (event.button != kLeftButton)
        return;
    if (EndRecordDrag(event))
        return;
    drag = {};
    resize = {};
    thumbDrag = {};
    entryDrag = {};
    HWND pressed = std::exchange(pressedButton, 0);
    HWND close = std::exchange(pressedClose, 0);
    Surface *surface = Find(event.window);
    const DisplayItem *hit = surface ? HitTest(surface->painted, event.x, event.y) : nullptr;
    // A check box toggles, a push button acts, and a close control closes, when the mouse
    // button comes up inside it.
    if (!hit)
        return;
    if (pressed && (hit->kind == ItemKind::CheckBox || hit->kind == ItemKind::Button) &&
        hit->hwnd == pressed)
        win::host::Click(pressed);
    else if (close && hit->kind == ItemKind::Close && hit->hwnd == close)
        CloseFrame(close);
}

} // namespace screen
