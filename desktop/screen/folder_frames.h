// The folder windows' frames on a screen hear their container's notifications (a record opened,
// its menu asked for, records dragged and dropped) and their pop-up menu's commands, and the
// settings notebooks' frames their closing: each is subclassed, and what it hears goes to the
// screen session.
#pragma once

#include "base/types.h"

namespace desktop::screen {

class ScreenSession;

// The session that folder frames report to from now on; null for none.
void SetFrameListener(ScreenSession *screen);
// Subclasses the frame, once; false when it names no window.
bool ListenToFrame(HWND frame);

} // namespace desktop::screen
