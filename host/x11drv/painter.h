// Paints a display list with cairo and pango. Each item paints all of its rectangle, so a part
// of the list can be painted again alone under a clip.
#pragma once

#include <vector>

#include "x11drv/display_item.h"
#include "x11drv/text_metrics.h"

typedef struct _cairo cairo_t;

namespace x11drv {

void Paint(cairo_t *cr, const std::vector<DisplayItem> &items, const TextMetrics &metrics);

} // namespace x11drv
