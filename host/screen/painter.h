// Paints a display list with cairo and pango. Each item paints all of its rectangle, so a part
// of the list can be painted again alone under a clip.
#pragma once

#include <vector>

#include "screen/display_item.h"
#include "screen/text_metrics.h"

typedef struct _cairo cairo_t;

namespace screen {

void Paint(cairo_t *cr, const std::vector<DisplayItem> &items, const TextMetrics &metrics);

} // namespace screen
