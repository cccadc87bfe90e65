// The sizes of the parts the driver draws, in pixels, from the font: what the display list lays
// out and what the painter fills must agree.
#pragma once

#include <vector>

#include "screen/geometry.h"
#include "screen/text_metrics.h"
#include "win/win_host.h"

namespace screen {

inline constexpr int kBorder = 3;                     // a frame's border
inline constexpr int kMenuPad = 2;                    // around a menu's items
inline constexpr int kCellGap = 8;                    // between a container's records
inline constexpr int kIconSize = 32;                  // a record's icon
inline constexpr int kRecordTitleTop = kIconSize + 6; // a record's title, from its top
inline constexpr int kTabGap = 4;                     // before each notebook tab
inline constexpr int kTabPad = 10;                    // around a tab's text
inline constexpr int kPageMargin = 6;                 // around a notebook page
inline constexpr int kTextIndent = 4;                 // text from the left of its control
inline constexpr int kCheckSize = 13;                 // a check box's box
inline constexpr int kClosePad = 3;                   // around the close control in the title bar

struct LayoutSizes {
    explicit LayoutSizes(const TextMetrics &metrics);

    const TextMetrics &metrics;
    int titleBar, tab, status, dropDown, listItem, menuItem, cellWidth, cellHeight;

    int MenuWidth(const std::vector<win::host::MenuItem> &column) const;
    // A frame's size: what its dialog units say, what its message needs (a message box), or what
    // its client needs (a notebook: its largest page); with room for its title bar if it shows
    // one. A size set in pixels is the frame's place, which the screen keeps.
    Size FrameSize(const win::host::WindowInfo &frame, bool titled = true) const;
    Size FolderSize(HWND container, int chrome) const;
};

} // namespace screen
