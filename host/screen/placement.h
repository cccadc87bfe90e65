// Where a top-level frame goes on the screen: new frames cascade from the top left, and every
// frame lies wholly on the screen, shrunk before it is moved so that a cascade keeps its steps.
#pragma once

#include "screen/geometry.h"

namespace screen {

// Where the `made`-th frame made (counting from 0) has its top left corner, before it is fitted.
Point CascadePoint(int made);
// `wanted` put wholly on the screen: a frame larger than the room right of and below its corner
// is made smaller, though not below a size that still shows something (or below what it wants,
// if that is less), and what is still too large is moved back towards the top left.
Rect FitOnScreen(Rect wanted, Size screen);

} // namespace screen
