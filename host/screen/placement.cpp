/*
 * Works out frame rectangles by arithmetic alone, counted from the screen's top left, and keeps no
 * state between calls. CascadePoint gives only a corner, which may still lie off the screen until
 * FitOnScreen has dealt with the whole rectangle. PlaceBeside tries the four sides of an icon and
 * falls back on FitOnScreen when none has enough room. Fit treats each axis by itself, so a frame
 * may be narrowed without being made lower.
 */
#include "screen/placement.h"

#include <algorithm>

namespace screen {
namespace {

constexpr int kCascadeStart = 40;
constexpr int kCascadeStep = 32;
constexpr int kCascadeSteps = 8;
constexpr Size kLeast = {240, 160};
constexpr int kBesideGap = 8; // between an icon and the frame opened beside it

// One axis: a position and a length on a screen `room` long.
void Fit(int &at, int &length, int least, int room)
{
    at = std::clamp(at, 0, std::max(room - 1, 0));
    length = std::min(length, room);
    // With room 1000, at 900, length 300 and least 240, the length becomes 240 and the last step
    // moves `at` back to 760. The inner min keeps a frame that wanted less than `least` from
    // growing.
    if (at + length > room)
        length = std::max(room - at, std::min(least, length));
    at = std::min(at, room - length);
}

// `at` moved back, as far as needed, so that `length` from it fits in `room`.
int Within(int at, int length, int room)
{
    return std::max(0, std::min(at, room - length));
}

} // namespace

Point CascadePoint(int made, std::optional<Rect> clearOf)
{
    // Frame 0 starts at 40, frame 7 at 264, and frame 8 at 40 again.
    int step = kCascadeStart + kCascadeStep * (made % kCascadeSteps);
    Point corner = {step, step};
    if (clearOf && corner.x < clearOf->x + clearOf->cx && corner.y < clearOf->y + clearOf->cy)
        corner.x = clearOf->x + clearOf->cx + kBesideGap;
    return corner;
}

Rect FitOnScreen(Rect wanted, Size screen)
{
    Fit(wanted.x, wanted.cx, kLeast.cx, screen.cx);
    Fit(wanted.y, wanted.cy, kLeast.cy, screen.cy);
    return wanted;
}

Rect PlaceBeside(Rect icon, Size size, Size screen)
{
    size = {std::min(size.cx, screen.cx), std::min(size.cy, screen.cy)};
    const int right = icon.x + icon.cx + kBesideGap, below = icon.y + icon.cy + kBesideGap;
    const int leftRoom = icon.x - kBesideGap, aboveRoom = icon.y - kBesideGap;
    auto across = [&](int x, int cx) {
        return Rect{x, Within(icon.y, size.cy, screen.cy), cx, size.cy};
    };
    auto along = [&](int y, int cy) {
        return Rect{Within(icon.x, size.cx, screen.cx), y, size.cx, cy};
    };
    // These lengths turn negative when the icon is near that edge; the comparison with `least`
    // below drops such a side.
    int rightCx = std::min(size.cx, screen.cx - right);
    int leftCx = std::min(size.cx, leftRoom);
    int belowCy = std::min(size.cy, screen.cy - below);
    int aboveCy = std::min(size.cy, aboveRoom);
    // The order is the preference: the first side with full room is returned, and on equal areas
    // the earlier one stays.
    const Rect sides[] = {
        across(right, rightCx),
        across(leftRoom - leftCx, leftCx),
        along(below, belowCy),
        along(aboveRoom - aboveCy, aboveCy),
    };
    const Size least = {std::min(kLeast.cx, size.cx), std::min(kLeast.cy, size.cy)};
    const Rect *best = nullptr;
    for (const Rect &side : sides) {
        if (side.cx == size.cx && side.cy == size.cy)
            return side;
        if (side.cx >= least.cx && side.cy >= least.cy &&
            (!best || side.cx * side.cy > best->cx * best->cy))
            best = &side;
    }
    return best ? *best : FitOnScreen({right, icon.y, size.cx, size.cy}, screen);
}

// With a height of 600, y 10 and cy 100 give 490, and 490 gives 10 again.
Rect TurnedOver(Rect r, int screenHeight)
{
    return {r.x, screenHeight - r.y - r.cy, r.cx, r.cy};
}

} // namespace screen
