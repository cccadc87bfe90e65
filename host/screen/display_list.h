// The display list of a window, built from the window system's model: what each control shows
// now, laid out in pixels. Dialog units (windows made from dialog templates) are turned into
// pixels through the font; other windows' positions are pixels already. Either counts from the
// lower left corner of the parent, as the platform does; the list counts from the top left.
#pragma once

#include <vector>

#include "screen/display_item.h"
#include "screen/text_metrics.h"

namespace screen {

// Who draws the title bar of a frame that has one: the screen, ending in a close control unless
// the frame is not to be closed by the user (the desktop's), or a window manager, which frames
// the window with a title bar and a close control of its own, so that the window shows one.
enum class TitleBar { WithClose, WithoutClose, Managed };

// A top-level window (a frame, a dialog or a pop-up menu) painted `size` large.
std::vector<DisplayItem> BuildWindowList(HWND topLevel, Size size, const TextMetrics &metrics,
                                         TitleBar titleBar = TitleBar::WithClose);
// The size a top-level window needs to show what it holds now.
Size PreferredSize(HWND topLevel, const TextMetrics &metrics,
                   TitleBar titleBar = TitleBar::WithClose);

// The pop-up of a dropped list, `width` pixels wide, and its height.
std::vector<DisplayItem> BuildListPopup(HWND list, int width, const TextMetrics &metrics);
int ListPopupHeight(HWND list, const TextMetrics &metrics);
// The item of a list the user starts from when it drops: its selection, else the item the box
// shows (a dialog may set the box's text instead of selecting); LIT_NONE when neither.
LONG CurrentListItem(HWND list);

// The topmost item at a point (the last painted there), null when there is none. A dragged
// record's outline is not hit: what lies below it is.
const DisplayItem *HitTest(const std::vector<DisplayItem> &items, int x, int y);

} // namespace screen
