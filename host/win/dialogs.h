// Dialogs from dialog templates: the host's way for the shell to create a settings page or any
// other dialog from a template it already holds. Host-internal (C++).
#pragma once

#include "base/types.h"
#include "modules/resources.h"

namespace win {

// Creates the dialog of `dialog` (items[0] its window, the others its controls, positions and
// sizes kept in dialog units) with dialogProc as the dialog window's procedure, then sends it
// WM_INITDLG (mp1 the template's focus control or 0, mp2 createParams). A visible top-level
// dialog then becomes active. 0 when the parent or owner names no window, a window class is
// unknown, or the dialog procedure destroys the dialog while it starts.
HWND CreateDialog(HWND parent, HWND owner, PFNWP dialogProc, const modules::DialogTemplate &dialog,
                  PVOID createParams);

} // namespace win
