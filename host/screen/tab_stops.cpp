/*
 * Moves the keyboard focus among a window's children: NextTabStop steps from one control to a
 * sibling, EndTabStop scans from either end, TakesTab decides which controls qualify, and
 * FocusTabStop acts on the window chosen.
 */
#include "screen/tab_stops.h"

#include <algorithm>
#include <vector>

#include "win/win_host.h"

namespace screen {
namespace {

bool TakesTab(HWND hwnd)
{
    auto info = win::host::QueryWindowInfo(hwnd);
    return info && (info->style & WS_TABSTOP) && (info->style & WS_VISIBLE) &&
           !(info->style & WS_DISABLED);
}

} // namespace

HWND NextTabStop(HWND from, bool backwards, bool round)
{
    auto info = win::host::QueryWindowInfo(from);
    std::vector<HWND> controls = win::host::QueryChildren(info ? info->parent : 0);
    auto at = std::find(controls.begin(), controls.end(), from);
    if (at == controls.end())
        return 0;
    // Steps stop short of count, so `from` itself is never offered: a lone tab stop yields 0 even
    // when going round.
    long count = static_cast<long>(controls.size()), start = at - controls.begin();
    for (long step = 1; step < count; ++step) {
        long index = backwards ? start - step : start + step;
        if (!round && (index < 0 || index >= count))
            return 0;
        // Adding count first keeps the remainder from being negative: with 4 controls, one step
        // back from 0 is (-1 + 4) % 4 = 3.
        index = (index + count) % count;
        if (TakesTab(controls[index]))
            return controls[index];
    }
    return 0;
}

HWND EndTabStop(HWND parent, bool last)
{
    std::vector<HWND> controls = win::host::QueryChildren(parent);
    // Reversing the list lets the same forward search find the last stop.
    if (last)
        std::reverse(controls.begin(), controls.end());
    auto stop = std::find_if(controls.begin(), controls.end(), TakesTab);
    return stop == controls.end() ? 0 : *stop;
}

void FocusTabStop(HWND stop)
{
    WinSetFocus(HWND_DESKTOP, stop);
    if (auto info = win::host::QueryWindowInfo(stop); info && info->className == WC_ENTRYFIELD)
        WinSendMsg(stop, EM_SETSEL, MPFROM2SHORT(0, 0xFFFF), 0);
}

} // namespace screen
