// The keyboard in a dialog: Tab and Shift+Tab go from control to control in the dialog's order
// (the controls that take the Tab key) and round, or, on a notebook's page, from its last
// control (or its first) back to the notebook's tabs; Space clicks the check box that has the
// focus, Space or Enter the push button that has it, and the Down key opens the drop-down list
// that has it.
#include "screen/notebook_keys.h"
#include "screen/screen_impl.h"
#include "screen/tab_stops.h"
#include "win/win_host.h"

namespace screen {

void Screen::Impl::ControlKey(HWND focus, LONG vkey, bool repeat)
{
    auto info = win::host::QueryWindowInfo(focus);
    if (!info)
        return;
    ULONG kind = info->style & 0x000F;
    if (vkey == VK_TAB || vkey == VK_BACKTAB) {
        bool backwards = vkey == VK_BACKTAB || virtualDown[VK_SHIFT] > 0;
        HWND notebook = NotebookOf(focus);
        HWND next = NextTabStop(focus, backwards, notebook == 0);
        if (!next && notebook)
            next = notebook;
        if (next)
            FocusTabStop(next);
    } else if (repeat) {
        return;
    } else if (vkey == VK_SPACE && info->className == WC_BUTTON &&
               (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX)) {
        win::host::Click(focus);
    } else if ((vkey == VK_SPACE || IsEnter(vkey)) && info->className == WC_BUTTON &&
               kind == BS_PUSHBUTTON) {
        win::host::Click(focus);
    } else if (vkey == VK_DOWN && info->className == WC_COMBOBOX) {
        win::host::DropList(focus, true);
    }
}

} // namespace screen
