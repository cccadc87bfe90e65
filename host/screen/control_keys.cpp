// The keyboard in a dialog: Tab and Shift+Tab go from control to control in the dialog's order
// (the controls that take the Tab key), Space clicks the check box that has the focus, Space or
// Enter the push button that has it, and the Down key opens the drop-down list that has it.
#include <algorithm>

#include "screen/screen_impl.h"
#include "win/win_host.h"

namespace screen {
namespace {

bool TakesTab(HWND hwnd)
{
    auto info = win::host::QueryWindowInfo(hwnd);
    return info && (info->style & WS_TABSTOP) && (info->style & WS_VISIBLE) &&
           !(info->style & WS_DISABLED);
}

// The next control after `from` among its siblings that takes the Tab key, going round.
HWND NextTabStop(HWND from, bool backwards)
{
    auto info = win::host::QueryWindowInfo(from);
    std::vector<HWND> controls = win::host::QueryChildren(info ? info->parent : 0);
    auto at = std::find(controls.begin(), controls.end(), from);
    if (at == controls.end())
        return 0;
    std::size_t count = controls.size(), start = static_cast<std::size_t>(at - controls.begin());
    for (std::size_t step = 1; step < count; ++step) {
        std::size_t index = backwards ? (start + count - step) % count : (start + step) % count;
        if (TakesTab(controls[index]))
            return controls[index];
    }
    return 0;
}

} // namespace

void Screen::Impl::ControlKey(HWND focus, LONG vkey, bool repeat)
{
    auto info = win::host::QueryWindowInfo(focus);
    if (!info)
        return;
    ULONG kind = info->style & 0x000F;
    if (vkey == VK_TAB || vkey == VK_BACKTAB) {
        bool backwards = vkey == VK_BACKTAB || virtualDown[VK_SHIFT] > 0;
        if (HWND next = NextTabStop(focus, backwards))
            WinSetFocus(HWND_DESKTOP, next);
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
