// The running view of a program object: its program as a process of its own, and a hidden frame
// that stands for it in the window system, titled with the object's title, for as long as the
// view is open. Host-internal.
#pragma once

#include "shell/wpobject.h"

namespace shell {

// Starts the object's program and opens the hidden frame that stands for it; the frame, 0 (and
// no frame) when the program cannot be started.
HWND OpenRunningView(WPProgram *obj);
// Closes the object's running views; the programs keep running.
void CloseRunningViews(WPObject *obj);

} // namespace shell
