// Where a top-level frame goes on the screen: a frame opened from an icon goes beside it, other
// new frames cascade from the top left, and every frame lies wholly on the screen, shrunk before
// it is moved so that a cascade keeps its steps.
#pragma once

#include <optional>

#include "screen/geometry.h"

namespace screen {

// Where the `made`-th frame made (counting from 0) has its top left corner, before it is fitted:
// right of `clearOf` (the desktop's icons, on the screen) where the frame would cover it.
Point CascadePoint(int made, std::optional<Rect> clearOf = std::nullopt);
// `wanted` put wholly on the screen: a frame larger than the room right of and below its corner
// is made smaller, though not below a size that still shows something (or below what it wants,
// if that is less), and what is still too large is moved back towards the top left.
Rect FitOnScreen(Rect wanted, Size screen);
// A frame `size` large beside `icon` (on the screen), so that the icon stays in sight: right of
// it, else left of, below or above it, the first side with room for all of the frame; else the
// side with the most room, the frame made smaller to fit there, though not below a size that
// still shows something; over the icon only when no side has that much room.
Rect PlaceBeside(Rect icon, Size size, Size screen);

// A rectangle counted from the screen's top left counted from its lower left corner instead, as
// the platform counts, and back again: the same turn both ways.
Rect TurnedOver(Rect r, int screenHeight);

} // namespace screen
