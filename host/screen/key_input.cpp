// The keyboard: presses and releases become the window system's key state in the order they
// came. A key the keyboard repeats while it is held is no new press: it never flips the key's
// toggle bit, though it does move on through a list, a menu or the controls of a dialog.
#include <algorithm>

#include "base/utf8.h"
#include "screen/keyboard_window.h"
#include "screen/notebook_keys.h"
#include "screen/screen_impl.h"
#include "win/win_host.h"

namespace screen {
namespace {

// A key that only moves through what is shown, and may repeat.
bool Moves(LONG vkey)
{
    switch (vkey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PAGEUP:
    case VK_PAGEDOWN:
    case VK_TAB:
    case VK_BACKTAB:
        return true;
    default:
        return false;
    }
}

// The record a key moves a container's selection to from `index` (-1: none selected), or -1.
// Up and Down stay in their column and go nowhere past the first or last row; Page Up and Page
// Down go a page of rows, at most to the first or last row; Home and End to either end.
LONG RecordAfterKey(LONG vkey, LONG index, LONG last, LONG columns, LONG page)
{
    if (index < 0)
        return vkey == VK_END ? last : 0;
    LONG column = index % columns;
    switch (vkey) {
    case VK_LEFT:
        return std::max<LONG>(index - 1, 0);
    case VK_RIGHT:
        return std::min(index + 1, last);
    case VK_UP:
        return index - columns >= 0 ? index - columns : index;
    case VK_DOWN:
        return index + columns <= last ? index + columns : index;
    case VK_PAGEUP:
        return index - page >= 0 ? index - page : column;
    case VK_PAGEDOWN:
        return index + page <= last ? index + page
                                    : std::min(last / columns * columns + column, last);
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    default:
        return -1;
    }
}

// The pop-up menus shown.
std::set<HWND> Menus()
{
    std::set<HWND> menus;
    for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
        if (auto info = win::host::QueryWindowInfo(hwnd); info && info->className == WC_MENU)
            menus.insert(hwnd);
    return menus;
}

// How far into a container a menu asked for by the keyboard opens.
constexpr int kMenuInset = 16;

} // namespace

void Screen::Impl::OnKey(const KeyEvent &event)
{
    // Without a physical key of its own, the virtual key stands for its only key.
    unsigned code = event.code ? event.code : 0x10000u + static_cast<unsigned>(event.vkey);
    LONG vkey = event.vkey;
    if (!event.down) {
        if (keysDown.erase(code) && vkey && virtualDown[vkey] > 0 && --virtualDown[vkey] == 0) {
            win::host::ReleaseKey(vkey);
            if (vkey == VK_ALT)
                switchOrder.clear(); // Alt+Tab's round is over
        }
        return;
    }
    bool repeat = !keysDown.insert(code).second || event.repeat;
    if (!repeat && vkey && ++virtualDown[vkey] == 1)
        win::host::PressKey(vkey);
    // A key held in an entry field types again, as a key held anywhere moves again.
    bool typing = IsEntryField(KeyboardWindow()) && !AnyPopup();
    if (repeat && !Moves(vkey) && !typing)
        return;

    // Escape while a record is dragged cancels the drag, and only that.
    if (vkey == VK_ESC && recordDrag.dragging) {
        CancelRecordDrag();
        return;
    }
    if (FrameKey(vkey))
        return;
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.Popup()) {
            if (surface.role == WindowRole::List)
                ListKey(hwnd, vkey);
            else
                MenuKey(hwnd, vkey);
            return;
        }
    // Escape puts away a message box that has the keyboard, as its OK does.
    if (HWND active = win::host::QueryActive();
        vkey == VK_ESC && win::host::QueryMessageBox(active)) {
        WinSendMsg(active, WM_CLOSE, 0, 0);
        return;
    }
    HWND keyboard = KeyboardWindow();
    if (typing && (TypeInto(keyboard, event, repeat) || RecordEditKey(keyboard, vkey)))
        return;
    auto info = win::host::QueryWindowInfo(keyboard);
    if (info && info->className == WC_CONTAINER) {
        ContainerKey(keyboard, vkey, repeat);
        return;
    }
    if (HWND notebook = NotebookOf(keyboard); notebook && NotebookKey(notebook, keyboard, vkey))
        return;
    ControlKey(keyboard, vkey, repeat);
}

// The key as WM_CHAR to the entry field: one message for the key and its first character, one
// for each further character a composition gave. Whether the field used the key.
bool Screen::Impl::TypeInto(HWND field, const KeyEvent &event, bool repeat)
{
    USHORT flags = (event.vkey ? KC_VIRTUALKEY : 0) | (repeat ? KC_PREVDOWN : 0) |
                   (virtualDown[VK_SHIFT] > 0 ? KC_SHIFT : 0) |
                   (virtualDown[VK_CTRL] > 0 ? KC_CTRL : 0) |
                   (virtualDown[VK_ALT] > 0 ? KC_ALT : 0);
    USHORT vkey = static_cast<USHORT>(event.vkey);
    bool used = false;
    std::string_view text = event.text;
    do {
        text::CodePoint c = text::DecodeUtf8(text);
        // Characters beyond the first plane do not fit the message and are not typed.
        bool typed = !text.empty() && c.valid && c.value <= 0xFFFF;
        USHORT chr = typed ? static_cast<USHORT>(c.value) : 0;
        if (typed || vkey)
            used |= WinSendMsg(field, WM_CHAR,
                               MPFROMSH2CH(flags | (typed ? KC_CHAR : 0), 1, event.code & 0xFF),
                               MPFROM2SHORT(chr, vkey)) != 0;
        text.remove_prefix(std::min(text.size(), c.length));
        flags &= ~KC_VIRTUALKEY;
        vkey = 0;
    } while (!text.empty());
    return used;
}

// Keys for the windows themselves, wherever the keyboard is: Alt+F4 closes the active window (a
// pop-up menu or list first), Alt+Tab goes to the next window, Alt+Shift+Tab to the previous.
bool Screen::Impl::FrameKey(LONG vkey)
{
    if (virtualDown[VK_ALT] <= 0)
        return false;
    if (vkey == VK_F4) {
        HWND active = win::host::QueryActive();
        if (AnyPopup())
            DismissPopups();
        else if (active != win::host::QueryBottomWindow()) // the desktop stays while run is up
            CloseFrame(active);
        return true;
    }
    if (vkey == VK_TAB || vkey == VK_BACKTAB) {
        DismissPopups();
        SwitchWindow(vkey == VK_BACKTAB || virtualDown[VK_SHIFT] > 0);
        return true;
    }
    return false;
}

// The frames are gone through in the order they stood when the round began, so that Alt+Tab
// once goes back to the window used before, and Tab again with Alt held on to the one before it.
// Each window reached comes to the top; passed by, it goes back to its place, so that the round
// leaves the window it began in just below the one it ended in.
void Screen::Impl::SwitchWindow(bool backwards)
{
    if (switchOrder.empty()) {
        for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
            if (Surface *surface = Find(hwnd); surface && !surface->Popup())
                switchOrder.push_back(hwnd);
        auto active = std::find(switchOrder.begin(), switchOrder.end(), win::host::QueryActive());
        switchAt = active == switchOrder.end() ? 0 : active - switchOrder.begin();
    }
    std::size_t count = switchOrder.size();
    if (switchAt > 0 && switchAt < count)
        WinSetWindowPos(switchOrder[switchAt], switchOrder[switchAt - 1], 0, 0, 0, 0, SWP_ZORDER);
    for (std::size_t step = 1; step < count; ++step) {
        switchAt = (switchAt + (backwards ? count - 1 : 1)) % count;
        if (WinSetActiveWindow(HWND_DESKTOP, switchOrder[switchAt]))
            return;
    }
}

// On a folder window's records: the arrow keys move the selection through the rows and columns
// as they are drawn, Home, End, Page Up and Page Down further, and the container scrolls to keep
// the selection in sight; Enter opens the selected record, Shift+F10 or the menu key asks for its
// menu (with nothing selected: the menu of the folder itself), with its first item reached; F2
// edits its title in place, and Delete is left to the container's owner.
void Screen::Impl::ContainerKey(HWND container, LONG vkey, bool repeat)
{
    auto records = win::host::QueryContainerPart(container, 0, 0);
    if (!records)
        return;
    bool menuKey = vkey == VK_CONTEXTMENU || (vkey == VK_F10 && virtualDown[VK_SHIFT] > 0);
    if (menuKey && records->selection < 0) {
        if (!repeat)
            AskForMenu(container, -1);
        return;
    }
    if (records->total == 0)
        return;
    LONG index = records->selection;
    LONG last = static_cast<LONG>(records->total) - 1;
    auto grid = GridOf(container);
    if (!grid)
        return;
    if (Moves(vkey)) {
        LONG next = RecordAfterKey(vkey, index, last, grid->Columns(),
                                   static_cast<LONG>(grid->Columns()) * grid->PageRows());
        if (next < 0)
            return;
        win::host::SelectRecord(container, next);
        ShowRecord(container, next);
        return;
    }
    if (index < 0 || repeat)
        return;
    // What is opened or asked about is in sight.
    ShowRecord(container, index);
    NoteOpenedFrom(container, index);
    if (IsEnter(vkey))
        win::host::EnterRecord(container, index, true);
    else if (vkey == VK_F2)
        EditRecord(container, index);
    else if (menuKey)
        AskForMenu(container, index);
    else if (vkey == VK_DELETE)
        win::host::ContainerKeyPressed(container, vkey);
}

// The keyboard asks for the menu of a record (-1: of the container's empty space); it opens at
// the record, or near the container's corner, with its first item reached.
void Screen::Impl::AskForMenu(HWND container, LONG index)
{
    HWND window = 0;
    if (auto shown = GridOf(container, &window)) {
        Rect at = index >= 0 ? shown->Cell(index) : Rect{0, 0, 0, 0};
        if (index < 0)
            for (const DisplayItem &item : Find(window)->painted)
                if (item.kind == ItemKind::Container && item.hwnd == container)
                    at = {item.rect.x, item.rect.y, 2 * kMenuInset, 2 * kMenuInset};
        menuAt = backend->ToScreen(window, {at.x + at.cx / 2, at.y + at.cy / 2});
    }
    std::set<HWND> before = Menus();
    if (index >= 0)
        win::host::RecordMenu(container, index, true);
    else
        win::host::BackgroundMenu(container, true);
    for (HWND menu : Menus())
        if (!before.count(menu))
            win::host::HighlightMenuItem(menu, 0);
}

// In a pop-up menu the arrow keys go round a column, Right (or Enter) opens the submenu of the
// item reached and Left or Escape closes it again; Enter picks an item that opens none, and
// Escape puts away a menu with no submenu open.
void Screen::Impl::MenuKey(HWND menu, LONG vkey)
{
    auto info = win::host::QueryMenu(menu);
    if (!info)
        return;
    const std::vector<win::host::MenuItem> *column = &info->items;
    for (LONG open : info->openPath)
        column = &(*column)[open].submenu;
    LONG count = static_cast<LONG>(column->size());
    LONG at = info->highlight;
    const win::host::MenuItem *item = at >= 0 ? &(*column)[at] : nullptr;
    bool enter = IsEnter(vkey);
    if (vkey == VK_DOWN || vkey == VK_UP) {
        LONG next = at < 0 ? (vkey == VK_DOWN ? 0 : count - 1)
                           : (at + (vkey == VK_DOWN ? 1 : count - 1)) % count;
        win::host::HighlightMenuItem(menu, next);
    } else if (item && !item->submenu.empty() && (enter || vkey == VK_RIGHT)) {
        std::vector<LONG> path = info->openPath;
        path.push_back(at);
        win::host::OpenSubmenu(menu, path);
        win::host::HighlightMenuItem(menu, 0);
    } else if (item && enter) {
        win::host::PickMenuItem(menu, item->id);
    } else if ((vkey == VK_LEFT || vkey == VK_ESC) && !info->openPath.empty()) {
        std::vector<LONG> path = info->openPath;
        LONG back = path.back();
        path.pop_back();
        win::host::OpenSubmenu(menu, path);
        win::host::HighlightMenuItem(menu, back);
    } else if (vkey == VK_ESC) {
        DismissPopups();
    }
}

// In a dropped list the arrow keys go through the items, Enter picks the one reached and Escape
// puts the list away unpicked.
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
    } else if (vkey == VK_ESC) {
        DismissPopups();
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
    if (virtualDown[VK_ALT] == 0)
        switchOrder.clear();
}

} // namespace screen
