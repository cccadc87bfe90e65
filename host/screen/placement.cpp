#include "screen/placement.h"

#include <algorithm>

namespace screen {
namespace {

constexpr int kCascadeStart = 40;
constexpr int kCascadeStep = 32;
constexpr int kCascadeSteps = 8;
constexpr Size kLeast = {240, 160};

// One axis: a position and a length on a screen `room` long.
void Fit(int &at, int &length, int least, int room)
{
    at = std::clamp(at, 0, std::max(room - 1, 0));
    length = std::min(length, room);
    if (at + length > room)
        length = std::max(room - at, std::min(least, length));
    at = std::min(at, room - length);
}

} // namespace

Point CascadePoint(int made)
{
    int step = kCascadeStart + kCascadeStep * (made % kCascadeSteps);
    return {step, step};
}

Rect FitOnScreen(Rect wanted, Size screen)
{
    Fit(wanted.x, wanted.cx, kLeast.cx, screen.cx);
    Fit(wanted.y, wanted.cy, kLeast.cy, screen.cy);
    return wanted;
}

} // namespace screen
