// The controls the Tab key goes through: those of a dialog (or a notebook page) that are visible,
// enabled and marked as tab stops, in the dialog's order.
#pragma once

#include "base/types.h"

namespace screen {

// The next tab stop after `from` among its siblings (before it, going backwards). Past the last
// (or the first) it goes round when `round`, and is 0 otherwise; 0 too when there is none.
HWND NextTabStop(HWND from, bool backwards, bool round);
// The first tab stop of `parent`'s controls, or the last; 0 when there is none.
HWND EndTabStop(HWND parent, bool last);
// The keyboard goes to the tab stop. An entry field reached by Tab holds its whole text selected,
// to be typed over, as a person expects of a form.
void FocusTabStop(HWND stop);

} // namespace screen
