// Host-only extras of the window system (C++; class libraries never see them): a user's input,
// simulated the way it reaches the windows, and what a desktop needs to show the windows.
// Nothing here is recorded by the spy; the messages the input makes the system deliver are.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/win.h"

namespace win::host {

// ---- Input ----

// Key codes 1 to 255. Pressing sets KS_DOWN and flips KS_TOGGLE; releasing clears KS_DOWN.
bool PressKey(LONG vkey);
bool ReleaseKey(LONG vkey);
// Sets whether the key is down without pressing it: the toggle bit stays. For a driver that
// brings the key state in line with the keyboard's when input comes back to the process.
bool SetKeyDown(LONG vkey, bool down);

// A click on an enabled button. A check box: an automatic one toggles (unchecked becomes
// checked, any other state unchecked), then its owner receives WM_CONTROL (id, BN_CLICKED) with
// the box's handle; a plain check box only notifies. A push button: its owner receives
// WM_COMMAND (id, CMDSRC_PUSHBUTTON). False for any other window.
bool Click(HWND hwnd);

// The user picks item `index` of an enabled drop-down list: the item becomes the selection and
// the list's text, then the owner receives WM_CONTROL (id, CBN_SELECTIONCHANGED) and
// (id, CBN_SELECTIONCONFIRMED). False for a bad index or a window that is no list.
bool PickListItem(HWND hwndList, LONG index);
// The user moves to item `index` in the open list: the same without CBN_SELECTIONCONFIRMED.
bool MoveToListItem(HWND hwndList, LONG index);
// The user drops a drop-down list's items below it, or puts them away (a pick, Escape, a click
// elsewhere). Nothing is notified. False for a disabled list or a window that is no list.
bool DropList(HWND hwndList, bool dropped);

// ---- Entry fields ----

struct EntryFieldInfo {
    std::string text;
    std::size_t anchor = 0, cursor = 0; // the selection runs from the anchor to the cursor
    std::size_t limit = 0;
    bool readOnly = false;
    bool unreadable = false; // shown as asterisks
    bool changed = false;    // by the user, since EM_QUERYCHANGED last asked
};
std::optional<EntryFieldInfo> QueryEntryField(HWND hwndEntry);
// The user selects with the pointer from `anchor` to `cursor` (byte positions, equal for a
// click that places the cursor): the selection becomes the primary one. False for a disabled
// window or one that is no entry field.
bool SelectEntryText(HWND hwndEntry, std::size_t anchor, std::size_t cursor);
// A double-click at position `at`: the word there is selected, as SelectEntryText selects.
bool SelectEntryWord(HWND hwndEntry, std::size_t at);
// The middle button at position `at`: the primary selection's text goes there, as a paste.
// False when nothing was pasted.
bool PastePrimary(HWND hwndEntry, std::size_t at);

// ---- Containers ----

// A record of a container: an object's icon and title, with the identifier its owner gave it.
struct ContainerRecord {
    ULONG id = 0;
    std::string title;
    std::string icon;   // what the icon shows: "folder", "program" or "object"
    bool inUse = false; // what it stands for is in use (its program runs): its icon says so
    // Where the user left the icon: the top left corner of its cell in the container's contents,
    // in pixels from their top left. Records without one are laid out in rows clear of these.
    std::optional<POINTL> place = std::nullopt;
};
struct ContainerInfo {
    std::vector<ContainerRecord> records; // in order
    LONG selection = -1;                  // the selected record's index, or -1
    LONG top = 0; // a record of the top row shown: the container is scrolled that far
    // The record whose title is being edited in place (CM_OPENEDIT), -1 when none, and the
    // entry field it is edited in.
    LONG editing = -1;
    HWND editor = 0;
};
// The container's records from now on, none selected, scrolled to the top. False for a window
// that is no container.
bool SetContainerRecords(HWND hwndCnr, std::vector<ContainerRecord> records);
std::optional<ContainerInfo> QueryContainer(HWND hwndCnr);
// The user scrolls the container until the record's row is the top row shown. A record is named
// rather than a row, so that the same records stay in sight when the rows reflow to another
// width. False for a bad index (0 is good in an empty container) or a window that is no container.
bool ScrollToRecord(HWND hwndCnr, LONG index);
// What a display needs of a container that may hold thousands of records: up to `count` of them
// from index `first` on, how many there are in all, and the selection.
struct ContainerPart {
    std::vector<ContainerRecord> records; // the records asked for that there are
    std::size_t total = 0;
    LONG selection = -1;
    LONG top = 0; // as in ContainerInfo
    LONG editing = -1;
    HWND editor = 0;
};
std::optional<ContainerPart> QueryContainerPart(HWND hwndCnr, std::size_t first, std::size_t count);
// The records that have a place, by index, in order.
std::vector<std::pair<LONG, POINTL>> QueryPlacedRecords(HWND hwndCnr);
// Shows the record whose identifier is `recordId` in use, or no longer; the selection stays.
// False for a window that is no container or an identifier no record has.
bool SetRecordInUse(HWND hwndCnr, ULONG recordId, bool inUse);
// The user selects a record (a click on it), or none (-1: a click beside every record).
bool SelectRecord(HWND hwndCnr, LONG index);
// The user opens a record (a double-click, or Enter on the selection): it becomes the selection,
// then the owner receives WM_CONTROL (id, CN_ENTER) with a NOTIFYRECORDENTER. `CN_CONTEXTMENU`
// the same for the user's asking for the record's pop-up menu.
bool EnterRecord(HWND hwndCnr, LONG index, bool byKey);
bool RecordMenu(HWND hwndCnr, LONG index, bool byKey);
// The user asks for the menu of the container's empty space: no record is selected any more,
// then the owner receives WM_CONTROL (id, CN_CONTEXTMENU) naming record 0. False for a window
// that is no container.
bool BackgroundMenu(HWND hwndCnr, bool byKey);
// The user presses a key the container leaves to its owner (the Delete key) while it has the
// keyboard: the owner receives WM_CONTROL (id, CN_CHARACTER) naming the key and the selected
// record. False for a window that is no container.
bool ContainerKeyPressed(HWND hwndCnr, LONG vkey);

// ---- Dragging records ----

// The user begins to drag record `index` of the container, grabbed at `at` (pixels from the top
// left of its cell): the owner receives WM_CONTROL (id, CN_INITDRAG) with a CNRDRAGINIT. False when
// the owner refuses (answers TRUE), for a bad index or a window that is no container.
bool BeginRecordDrag(HWND hwndCnr, LONG index, POINTL at);
// Where a record of `source` is dragged: over the container `target`, on its record
// `targetIndex` (-1: beside every record), at `at` in the target's contents (see CNRDRAGINFO).
struct RecordDrag {
    HWND source = 0;
    LONG sourceIndex = -1;
    HWND target = 0;
    LONG targetIndex = -1;
    POINTL at = {0, 0};
};
// The target's owner receives WM_CONTROL (id, CN_DRAGOVER) with a CNRDRAGINFO; its answer, or
// MRFROM2SHORT(DOR_NEVERDROP, 0) when either container or record is not there.
MRESULT DragOverRecord(const RecordDrag &drag);
// The same with CN_DROP: the owner carries the drop out. False when either container or record
// is not there.
bool DropRecord(const RecordDrag &drag);

// ---- Pop-up menus ----

struct MenuItem {
    USHORT id = 0; // 0 for an item that only opens its submenu
    std::string text;
    std::vector<MenuItem> submenu;
};
struct MenuInfo {
    std::vector<MenuItem> items;
    std::vector<LONG> openPath; // the submenus open: an index into items, then into its submenu...
    LONG highlight = -1;        // the keyboard's item in the last column shown, or -1
};
// A pop-up menu for `owner`: a visible top-level window of class WC_MENU that becomes active.
// 0 when owner names no window or there are no items.
HWND PopupMenu(HWND owner, std::vector<MenuItem> items);
std::optional<MenuInfo> QueryMenu(HWND hwndMenu);
// The user opens the submenus along `path` (an empty path closes every submenu); nothing is
// highlighted in the last column then.
bool OpenSubmenu(HWND hwndMenu, std::vector<LONG> path);
// The user moves the keyboard to item `index` of the last column shown (-1: to none).
bool HighlightMenuItem(HWND hwndMenu, LONG index);
// Escape or a click elsewhere puts the menu away: WinDestroyWindow, and nothing is notified.
// The user picks the item with that id (not one that only opens a submenu): the menu is
// destroyed, then its owner receives WM_COMMAND (id, CMDSRC_MENU). False when no item has it.
bool PickMenuItem(HWND hwndMenu, USHORT id);

// ---- Message boxes ----

// A message for the user: a frame titled `caption` holding `text` (a static text, which the
// screen wraps) and the push buttons `style` names (MB_OK: OK; MB_OKCANCEL: OK, Cancel; MB_YESNO:
// Yes, No), each with its MBID_* as its identifier. It is active, with the focus on the default
// button (MB_DEFBUTTON1: the first, MB_DEFBUTTON2: the second), which Enter presses, and stays
// above `owner` (0: it is about no window) while it lies on the desktop. It does not wait: the
// caller goes on, and the box stays until the user dismisses it (a button, or WM_CLOSE, which is
// Escape: the Cancel or No button, or OK where it is the only one), which destroys it and then
// calls `answered`, if given, with the identifier of the button chosen. A box destroyed otherwise
// answers nothing. 0 when owner names no window, the style no buttons, or a window cannot be made.
HWND MessageBox(HWND owner, const std::string &caption, const std::string &text,
                ULONG style = MB_OK, std::function<void(ULONG)> answered = {});
struct MessageBoxInfo {
    HWND text = 0;             // the static text
    HWND button = 0;           // the default button
    std::vector<HWND> buttons; // every button, in their order
};
// What a message box holds; nothing for any other window.
std::optional<MessageBoxInfo> QueryMessageBox(HWND hwnd);

// ---- What the windows show ----

struct WindowInfo {
    HWND hwnd = 0;
    HWND parent = 0;
    HWND owner = 0;
    std::string className;
    USHORT id = 0;
    std::string text;
    ULONG style = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0; // as created; dialog units for dialog items
    bool dialog = false;               // made from a dialog template
};

std::optional<WindowInfo> QueryWindowInfo(HWND hwnd);
// The children in z-order, topmost first (for HWND_DESKTOP: the top-level windows).
std::vector<HWND> QueryChildren(HWND hwnd);
HWND QueryActive();
HWND QueryFocusWindow();

// The display driver moved or sized a top-level window as the user asked (a drag, a border, a
// window manager), or placed one that had no place yet: the window holds that place from now on,
// in the platform's coordinates (pixels from the screen's lower left corner). Nothing is told to
// the driver, which knows. False for a window that is not top-level or a size below 1.
bool SetWindowPlace(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy);

// The desktop's own window (a top-level frame), which lies below every other top-level window:
// activating it leaves it where it is instead of bringing it to the top. 0: none.
bool SetBottomWindow(HWND frame);
HWND QueryBottomWindow();

// A frame's creation flags (FCF_*).
std::optional<ULONG> QueryFrameFlags(HWND hwndFrame);
// A button's check state.
std::optional<USHORT> QueryCheckState(HWND hwndButton);

struct ListInfo {
    std::vector<std::string> items;
    LONG selection = LIT_NONE;
    bool dropped = false; // its items shown below it
};
std::optional<ListInfo> QueryList(HWND hwndList);

struct NotebookPage {
    ULONG id = 0;
    USHORT style = 0; // BKA_MAJOR, BKA_MINOR, BKA_STATUSTEXTON
    std::string tabText;
    std::string statusText;
    HWND window = 0; // 0 until set, or once that window is gone
};
struct NotebookInfo {
    std::vector<NotebookPage> pages; // in order
    ULONG topPage = 0;
};
std::optional<NotebookInfo> QueryNotebook(HWND hwndNotebook);

} // namespace win::host
