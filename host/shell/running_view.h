// The running view of a program object: its program as a process of its own, and a frame that
// stands for it on the desktop. Host-internal.
#pragma once

#include "shell/wpobject.h"

namespace shell {

// Starts the object's program and opens the frame that stands for it, titled with the object's
// title; the frame, 0 (and no frame) when the program cannot be started.
HWND OpenRunningView(WPProgram *obj);
// Closes the object's running views; the programs keep running.
void CloseRunningViews(WPObject *obj);

} // namespace shell
