// Where a message box's parts lie: its text broken into lines no wider than a reader takes in at
// a glance, its buttons side by side and centred below them, and the size of the frame around
// both.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "screen/geometry.h"
#include "screen/text_metrics.h"

namespace screen {

struct MessageBoxLayout {
    struct Line {
        std::string text; // UTF-8
        Rect rect;
    };
    struct Button {
        HWND hwnd = 0;
        std::string text; // UTF-8
        Rect rect;
    };
    HWND textWindow = 0;
    std::vector<Line> lines; // in the frame, as are the other rectangles
    std::vector<Button> buttons;
    Size size; // the whole frame's
};

// Nothing for a window that is no message box. `titled`: the frame shows its own title bar.
std::optional<MessageBoxLayout> LayOutMessageBox(HWND frame, const TextMetrics &metrics,
                                                 bool titled = true);

} // namespace screen
