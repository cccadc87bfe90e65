// Host-only extras of the window system (C++; class libraries never see them): a user's input,
// simulated the way it reaches the windows, and what a desktop needs to show the windows.
// Nothing here is recorded by the spy; the messages the input makes the system deliver are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/win.h"

namespace win::host {

// ---- Input ----

// Key codes 1 to 255. Pressing sets KS_DOWN and flips KS_TOGGLE; releasing clears KS_DOWN.
bool PressKey(LONG vkey);
bool ReleaseKey(LONG vkey);

// A click on an enabled check box: an automatic check box toggles (unchecked becomes checked,
// any other state unchecked), then its owner receives WM_CONTROL (id, BN_CLICKED) with the
// box's handle; a plain check box only notifies. False for any other window.
bool Click(HWND hwnd);

// The user picks item `index` of an enabled drop-down list: the item becomes the selection and
// the list's text, then the owner receives WM_CONTROL (id, CBN_SELECTIONCHANGED) and
// (id, CBN_SELECTIONCONFIRMED). False for a bad index or a window that is no list.
bool PickListItem(HWND hwndList, LONG index);
// The user moves to item `index` in the open list: the same without CBN_SELECTIONCONFIRMED.
bool MoveToListItem(HWND hwndList, LONG index);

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

// A frame's creation flags (FCF_*).
std::optional<ULONG> QueryFrameFlags(HWND hwndFrame);
// A button's check state.
std::optional<USHORT> QueryCheckState(HWND hwndButton);

struct ListInfo {
    std::vector<std::string> items;
    LONG selection = LIT_NONE;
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
