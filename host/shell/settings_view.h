// The settings view of an object: a frame whose client is the settings notebook. Host-internal.
#pragma once

#include "shell/wpobject.h"

namespace shell {

// Opens the object's settings notebook, or brings the open one to the top; its frame, 0 when it
// cannot be opened. The pages come from wpAddSettingsPages on the object; the first is shown.
HWND OpenSettingsView(WPObject *obj);
// Closes the object's settings notebook, if it is open, as the user would: WM_CLOSE to its frame.
void CloseSettingsView(WPObject *obj);

} // namespace shell
