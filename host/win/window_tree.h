// The window tree: every window of the process under the desktop, found by handle, with its
// parent, owner, z-ordered children, words, text and control state. Host-internal.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/win.h"

namespace win {

// What a system control keeps of its own (check state, list items, pages), owned by its window.
struct ControlState {
    virtual ~ControlState() = default;
};

struct Window {
    HWND hwnd = 0;
    HWND parent = 0; // 0 only for the desktop
    HWND owner = 0;
    std::string className;
    PFNWP proc = nullptr; // the class's procedure, or a dialog procedure
    ULONG style = 0;
    USHORT id = 0;
    std::string text;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    HAB hab = 0;
    bool dialog = false;
    bool destroying = false;
    std::vector<BYTE> words;
    std::vector<HWND> children; // z-order, topmost first
    std::unique_ptr<ControlState> control;
};

// The window named by hwnd, or null. A message being handled keeps its window's record alive
// (not its handle) until the handler returns, so a procedure that destroys its own window while
// it runs reads a detached record instead of freed memory.
std::shared_ptr<Window> Find(HWND hwnd);
// The same without keeping the record alive: for reads and writes with no message in between.
Window *Get(HWND hwnd);

template <typename T> T *ControlOf(HWND hwnd)
{
    Window *window = Get(hwnd);
    return window ? dynamic_cast<T *>(window->control.get()) : nullptr;
}

struct CreateArgs {
    HWND parent = HWND_DESKTOP;
    std::string_view className;
    const char *text = nullptr;
    ULONG style = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    HWND owner = 0;
    HWND insertBehind = HWND_TOP;
    ULONG id = 0;
    PVOID ctlData = nullptr;
    PVOID presParams = nullptr;
};

// Creates a window and sends it WM_CREATE; 0 when an argument names nothing or WM_CREATE
// refuses. A visible top-level window becomes active.
HWND CreateWindow(const CreateArgs &args);
// WM_DESTROY to the window, then its children are destroyed, then the window leaves the tree.
bool DestroyWindow(HWND hwnd);

// Moves hwnd among its siblings: HWND_TOP, HWND_BOTTOM, or just below a sibling.
bool SetZOrder(HWND hwnd, HWND insertBehind);
// QW_* relations; 0 when there is none.
HWND Related(HWND hwnd, LONG cmd);
HWND ChildFromId(HWND parent, USHORT id);
// The child of the desktop that hwnd is, or lies in; 0 for the desktop itself.
HWND TopLevelOf(HWND hwnd);

} // namespace win
