// A settings page drawn to scale in character cells. The page's dialog is made from its dialog
// template and keeps the template's positions and sizes in dialog units, counted from the lower
// left corner; a character cell is 4 units wide and 8 high, and rows are counted from the top.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace desktop
{

// The page inside a border, as it shows now: check marks ("[x]", "[ ]") and the drop-down
// list's text included.
std::vector<std::string> DrawPage(HWND page);

} // namespace desktop
