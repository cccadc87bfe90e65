// The icons of container records, drawn with cairo: no image files are needed.
#pragma once

#include <string_view>

typedef struct _cairo cairo_t;

namespace screen {

// Draws the icon named `kind` ("folder", "program", anything else a plain object) into the
// square of `size` pixels at (x, y).
void DrawIcon(cairo_t *cr, std::string_view kind, double x, double y, double size);

} // namespace screen
