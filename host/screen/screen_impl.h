// The screen's state: one surface per window shown, and the input in flight. Internal to the
// screen layer.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screen/display_list.h"
#include "screen/display_list_files.h"
#include "screen/record_grid.h"
#include "screen/screen.h"
#include "screen/text_metrics.h"
#include "win/win_host.h"

typedef struct _cairo_surface cairo_surface_t;

namespace screen {

// Both Enter keys: the main keyboard's and the keypad's.
inline bool IsEnter(LONG vkey)
{
    return vkey == VK_NEWLINE || vkey == VK_ENTER;
}

// A window of the backend that shows one window of the model: a top-level window, or the pop-up
// of a dropped list (keyed by the list's handle).
struct Surface {
    HWND hwnd = 0;
    WindowRole role = WindowRole::Frame;
    cairo_surface_t *cairo = nullptr; // the backend's
    int x = 0, y = 0;                 // where the window lies on the screen
    Size size;                        // what the window has now
    Size preferred;                   // what was last asked for
    // A frame's size was given (by the program, the user or a window manager): what the frame
    // holds no longer changes it.
    bool sized = false;
    bool shown = false;
    // Iconified or unmapped from outside, and hidden in the model for it: the backend's window
    // is kept, to be shown again.
    bool away = false;
    bool fresh = true; // nothing painted yet, or the surface is new
    std::string title;
    std::vector<DisplayItem> painted;

    bool Popup() const { return role == WindowRole::Menu || role == WindowRole::List; }
};

struct Screen::Impl {
    explicit Impl(std::unique_ptr<Backend> b) : backend(std::move(b)) {}
    ~Impl();

    std::unique_ptr<Backend> backend;
    TextMetrics metrics;
    std::optional<DisplayListFiles> listFiles = DisplayListFiles::FromEnvironment();

    std::map<HWND, Surface> surfaces;
    std::set<HWND> gone; // destroyed, though the record may still be in the tree
    int cascade = 0;
    std::vector<HWND> stacking; // top first
    HWND active = 0;            // what the backend was last told
    bool needsSync = true;
    bool processing = false;

    // Input in flight.
    std::set<unsigned> keysDown;     // physical keys
    std::map<LONG, int> virtualDown; // how many keys hold each virtual key down
    HWND pressedButton = 0; // a check box or push button, which acts when the button comes up
    HWND pressedClose = 0;  // the frame whose close control the button went down on
    struct Click {
        HWND container = 0;
        LONG index = -1;
        unsigned long time = 0;
    } lastClick;
    // A frame dragged by its title bar, where there is no window manager to move it.
    struct Drag {
        HWND frame = 0;
        int dx = 0, dy = 0; // the pointer within the window
    } drag;
    // A frame resized by its border, where there is no window manager to resize it.
    struct Resize {
        HWND frame = 0;
        bool left = false, right = false, top = false, bottom = false; // the edges that follow
        Rect start;                                                    // on the screen
        Point from;                                                    // the pointer then
    } resize;
    // A scroll bar's thumb dragged.
    struct ThumbDrag {
        HWND container = 0;
        int grab = 0; // the pointer below the thumb's top edge
    } thumbDrag;
    // Text selected by dragging over an entry field: where the button went down.
    struct EntryDrag {
        HWND field = 0;
        std::size_t anchor = 0;
    } entryDrag;
    struct EntryClick {
        HWND field = 0;
        unsigned long time = 0;
    } lastEntryClick;
    // A record the left button went down on: dragged once the pointer has gone farther than a
    // click's wobble, until the button comes up (a drop) or Escape cancels the drag.
    struct RecordDragging {
        HWND container = 0;
        LONG index = -1;
        Point from; // the press, on the screen
        Point grab; // the pointer within the record's cell
        Size cell;  // the record's cell, for its outline
        bool dragging = false;
        std::optional<win::host::RecordDrag> over; // where a drop would go now
        USHORT answer = DOR_NEVERDROP;             // what its owner said a drop would do
        HWND window = 0; // the top-level window under the pointer, where the outline shows
        Point within;    // the pointer in that window
    } recordDrag;
    // Alt+Tab: the frames in the order they stood when Alt went down with Tab, and the one
    // reached; forgotten when Alt comes up.
    std::vector<HWND> switchOrder;
    std::size_t switchAt = 0;
    Point menuAt = {100, 100}; // where the next menu opens, on the screen
    // The submenus a menu is to show once the pointer has rested on an item until `due`.
    struct Hover {
        HWND menu = 0;
        std::vector<LONG> path;
        std::chrono::steady_clock::time_point due;
    } hover;
    // The record the user opened, or whose menu is up, and the records in sight beside it, on the
    // screen: the frames it opens are placed beside them. Forgotten once they are placed.
    struct OpenedFrom {
        Rect icon;
        Rect records;
    };
    std::optional<OpenedFrom> openedFrom;

    // ---- Surfaces (surfaces.cpp) ----
    // Brings the backend's windows in line with the model: made, shown, put away, titled,
    // stacked and repainted where what they show changed.
    void Sync();
    Surface *Find(HWND hwnd);
    void DestroySurface(HWND hwnd);
    void Resized(Surface &surface, Size size);
    // Whose title bar the window shows: a window manager's, where one frames the windows.
    TitleBar TitleBarOf(WindowRole role) const;

    // ---- What happens to the windows outside the program (outside_changes.cpp) ----
    void HiddenOutside(HWND hwnd);
    void RestoredOutside(HWND hwnd);
    void DestroyedOutside(HWND hwnd);
    void ActivatedOutside(HWND hwnd);

    // ---- Frames' places (frame_places.cpp) ----
    // The frame was moved or sized on the screen: the model holds where it lies now.
    void TellModel(const Surface &surface);
    // The user opens record `index` of the container, or asks for its menu.
    void NoteOpenedFrom(HWND container, LONG index);
    // Record `index` of the container and all of its records in sight, on the screen; nothing
    // when none is in sight.
    std::optional<OpenedFrom> RecordsInSight(HWND container, LONG index) const;
    // Where the next frame that has no place of its own and was opened from no record goes.
    Point NextCascadePoint();

    // ---- Input (pointer_input.cpp, key_input.cpp, control_keys.cpp) ----
    void OnPointer(const PointerEvent &event);
    void OnKey(const KeyEvent &event);
    void ResyncKeys(const std::vector<KeyboardKey> &keyboard);
    bool AnyPopup() const;
    // Puts away every dropped list and pop-up menu, as a click elsewhere or Escape does.
    void DismissPopups();
    // The user closes a frame (its close control, Alt+F4, the window manager's): it is sent
    // WM_CLOSE, as the platform closes a frame.
    void CloseFrame(HWND frame);

    // ---- Submenus under a resting pointer (menu_hover.cpp) ----
    void PointInMenu(const PointerEvent &event);
    // Opens the submenus the pointer has rested on long enough.
    void OpenRestedSubmenu();
    // How long until a submenu is due to open; nothing when none is.
    std::optional<std::chrono::milliseconds> UntilDue() const;

  private:
    Surface &MakeSurface(HWND hwnd, WindowRole role, Rect where, HWND owner = 0);
    Surface &MakeFrame(const win::host::WindowInfo &info);
    void Place(Surface &surface, const win::host::WindowInfo &info);
    void PlaceFrame(Surface &surface, const win::host::WindowInfo &info, Size preferred);
    // The size the window's contents ask for, with its title bar, as far as the screen has room.
    Size Preferred(const win::host::WindowInfo &info, TitleBar titleBar) const;
    // Where the program put the frame, on the screen; nothing for a frame it gave no size.
    std::optional<Rect> ModelPlace(const win::host::WindowInfo &info) const;
    void MoveFrame(Surface &surface, Rect where);
    void KeepOnScreen(Surface &surface);
    Rect OverOwner(const win::host::WindowInfo &info) const;
    void UpdateTitle(Surface &surface, const std::string &text);
    void Repaint(Surface &surface, std::vector<DisplayItem> items);
    void ShapeToMenus(Surface &surface, const std::vector<DisplayItem> &items);
    void SyncLists(const std::set<HWND> &dropped);
    void Restack(const std::vector<HWND> &order);
    void OnButtonPress(const PointerEvent &event);
    void OnButtonRelease(const PointerEvent &event);
    void OnMotion(const PointerEvent &event);
    void OnWheel(const PointerEvent &event);
    bool StartResize(const PointerEvent &event, Surface &surface);
    void ResizeTo(const PointerEvent &event);
    void ActivateFor(HWND topLevel, const DisplayItem &hit);
    void PressInFrame(const PointerEvent &event, const DisplayItem &hit);
    void PressInPopup(const DisplayItem &hit);
    bool FrameKey(LONG vkey);
    void SwitchWindow(bool backwards);
    void ListKey(HWND list, LONG vkey);
    void MenuKey(HWND menu, LONG vkey);
    void ContainerKey(HWND container, LONG vkey, bool repeat);
    void AskForMenu(HWND container, LONG index);
    bool NotebookKey(HWND notebook, HWND keyboard, LONG vkey);
    void ControlKey(HWND focus, LONG vkey, bool repeat);
    bool TypeInto(HWND field, const KeyEvent &event, bool repeat);
    // Editing a record's title in place (record_edit.cpp).
    void EditRecord(HWND container, LONG index);
    bool RecordEditKey(HWND field, LONG vkey);
    // A press on anything but the title's field ends the edit, keeping what was typed.
    void KeepRecordEditUnless(HWND pressed);
    // The pointer in an entry field (entry_pointer.cpp).
    void PressInEntry(const PointerEvent &event, const DisplayItem &hit);
    void DragInEntry(const PointerEvent &event);

    // ---- Dragging records (record_dragging.cpp) ----
    void PressOnRecord(const PointerEvent &event, const DisplayItem &hit);
    void DragRecord(const PointerEvent &event);
    // The button came up: the dragged record is dropped where the pointer is, unless there is
    // no container there or its owner will never take it. Whether a drag ended (rather than a
    // click).
    bool EndRecordDrag(const PointerEvent &event);
    void CancelRecordDrag();
    // The dragged record's outline, where the pointer is, over the window's items.
    void AddDragOutline(HWND window, std::vector<DisplayItem> &items) const;

    // ---- Scrolling (container_scrolling.cpp) ----
    // The records of a container as they are painted now; nothing when it is not on the screen.
    // `window`, when asked for, is the top-level window that shows it.
    std::optional<RecordGrid> GridOf(HWND container, HWND *window = nullptr) const;
    void ScrollToRow(HWND container, const RecordGrid &grid, int row);
    void ShowRecord(HWND container, LONG index);
    void PressInScrollBar(const PointerEvent &event, const DisplayItem &hit);
    void DragThumb(const PointerEvent &event);
    // The top-level window under a point of the screen, and the point within it: 0 outside
    // every one of them.
    HWND WindowAt(Point onScreen, Point &within) const;
    // Where a record dragged to that point of the screen would be dropped: over which container,
    // on which of its records, where in its contents; nothing where no container is.
    std::optional<win::host::RecordDrag> DropTargetAt(HWND window, Point within) const;
};

} // namespace screen
