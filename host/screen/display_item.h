// What the screen paints: one item per visible part of a window, in painting order (what comes
// later lies on top). The same list serves painting, hit-testing clicks and tests, which read it
// from the screen (or, for another process's screen, from the files it is asked to write).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "screen/geometry.h"

namespace screen {

enum class ItemKind {
    Frame,     // a top-level frame's border and face
    TitleBar,  // text: the frame's title
    Close,     // the close control at the title bar's end
    Client,    // an application's client window: only its face
    Container, // the icon view's background
    Record,    // index: its place in the container; id: the owner's record id; icon in `text2`
    // The selected record's whole title where its cell cuts it: wrapped below its icon, over the
    // records below; index and id as its record's.
    RecordLabel,
    ScrollBar,  // a container's vertical scroll bar: its trough
    Thumb,      // the scroll bar's thumb: where the rows shown lie among all of them
    Static,     // static text: one line of it (a message box's text shows as several)
    GroupBox,   // a titled box around other controls
    CheckBox,   // kChecked
    Button,     // a push button
    DropDown,   // a drop-down list's box and button; kDropped while its list shows
    Notebook,   // the notebook's face
    Tab,        // a major tab; id: its page; kTop on the tab of the page on top
    Arrow,      // index 0: the previous page, 1: the next page; kDisabled at either end
    StatusLine, // the top page's status text
    Page,       // where the top page's window lies
    Menu,       // one column of a pop-up menu; level: 0 for the menu, 1 for its open submenu...
    MenuItem,   // index in its column, level; id: the item's id; kOpen, kSubmenu
    List,       // a dropped list's pop-up
    ListItem,   // index in the list; kSelected
    // An entry field's box and the text it shows; level: where the text's first character
    // starts, in the window (left of the box while the text is scrolled).
    EntryField,
    EntrySelection, // the selected part of an entry field's text; text and level as its field's
    Cursor,         // where typing goes in the entry field that has the keyboard
    // Where a dragged record would land, following the pointer: the record's outline, over
    // everything else; index and id as its record's. Never hit.
    DragOutline,
};

// The bits of DisplayItem::state.
inline constexpr unsigned kActive = 1u << 0;   // the frame is the active window
inline constexpr unsigned kChecked = 1u << 1;  // a check box that is checked
inline constexpr unsigned kSelected = 1u << 2; // a selected record or list item
inline constexpr unsigned kDropped = 1u << 3;  // a drop-down list whose items show
inline constexpr unsigned kTop = 1u << 4;      // the tab of the page on top
inline constexpr unsigned kDisabled = 1u << 5; // takes no input; an arrow with nowhere to go
inline constexpr unsigned kOpen = 1u << 6;     // a menu item whose submenu is open
inline constexpr unsigned kSubmenu = 1u << 7;  // a menu item that opens a submenu
inline constexpr unsigned kFocused = 1u << 8;  // the control (a notebook: its top tab) that has
                                               // the keyboard
inline constexpr unsigned kInUse = 1u << 9;    // a record whose object is in use (its program runs)

struct DisplayItem {
    ItemKind kind = ItemKind::Frame;
    HWND hwnd = 0; // the window the item shows, or is part of
    Rect rect;
    unsigned state = 0; // ItemState bits
    std::string text;   // UTF-8
    std::string text2;  // a record's icon: "folder", "program" or "object"
    LONG index = -1;
    ULONG id = 0;
    int level = 0;

    bool operator==(const DisplayItem &) const = default;
};

std::string_view KindName(ItemKind kind);
std::optional<ItemKind> KindFromName(std::string_view name);

// One line per item: kind, window, x, y, cx, cy, state, index, id, level, text, text2, separated
// by tabs; tabs and line ends inside texts become blanks.
std::string Serialize(const std::vector<DisplayItem> &items);
// The items Serialize wrote; nothing when a line is malformed.
std::optional<std::vector<DisplayItem>> ParseDisplayList(std::string_view text);

} // namespace screen
