// Pixels on the screen: rectangles, sizes and points, counted from a window's top left corner.
#pragma once

namespace screen {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point &) const = default;
};

struct Size {
    int cx = 0, cy = 0;
    bool operator==(const Size &) const = default;
};

struct Rect {
    int x = 0, y = 0, cx = 0, cy = 0;

    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + cx && py < y + cy; }
    bool operator==(const Rect &) const = default;
};

} // namespace screen
