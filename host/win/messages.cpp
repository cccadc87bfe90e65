/*
 * Runs window procedures synchronously: Send calls them directly, Deliver wraps those that are not
 * the system's in a spy record, and NotifyOwner goes through Deliver.
 */
#include "win/messages.h"

#include "spy/spy.h"
#include "win/window_classes.h"
#include "win/window_tree.h"

namespace win {

MRESULT Send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The shared pointer keeps the Window object alive even if its procedure destroys the window.
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    return window->proc(hwnd, msg, mp1, mp2);
}

MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window)
        return 0;
    PFNWP proc = window->proc;
    if (IsSystemProcedure(proc))
        return proc(hwnd, msg, mp1, mp2);
    return spy::Nested("Message", {spy::V(hwnd), spy::V(msg), spy::V(mp1), spy::V(mp2)},
                       [&] { return proc(hwnd, msg, mp1, mp2); });
}

MRESULT NotifyOwner(HWND control, USHORT code, MPARAM mp2)
{
    Window *window = Get(control);
    if (!window || window->owner == 0)
        return 0;
    return Deliver(window->owner, WM_CONTROL, MPFROM2SHORT(window->id, code), mp2);
}

} // namespace win
