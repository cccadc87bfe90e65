// The model's order and activation carried out where a window manager runs. The manager has put
// each window it manages into a frame of its own, so the windows are no siblings any more and
// cannot be restacked among themselves (the server refuses it with BadMatch). The ICCCM way is
// a request on the window itself, which the server hands to the manager: a raise becomes the
// manager's raise of its frame. Activation is asked of a manager that understands
// _NET_ACTIVE_WINDOW; any other one lets a window that takes input (the passive model) set the
// focus itself, stamped with the user's last event time.
#include <algorithm>

#include "x11drv/x11_state.h"

namespace x11drv {

void Driver::Impl::RaiseManaged(const std::vector<Window> &topFirst)
{
    // From the bottom up, the windows that stand in the order they stood before in need not
    // move; the first one that does not, and every one above it, is raised in turn.
    auto before = stacked.end();
    auto it = topFirst.rbegin();
    for (; it != topFirst.rend(); ++it) {
        auto found = std::find(stacked.begin(), before, *it);
        if (found == before)
            break;
        before = found;
    }
    for (; it != topFirst.rend(); ++it)
        XRaiseWindow(display, *it);
    stacked = topFirst;
}

void Driver::Impl::AskToActivate(const XSurface &surface)
{
    Time time = lastUserTime;
    if (surface.managed && manager.activeWindow) {
        focusRequest = NextRequest(display);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = surface.window;
        event.xclient.message_type = atoms.netActiveWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1; // asked by an application
        event.xclient.data.l[1] = static_cast<long>(time);
        event.xclient.data.l[2] = static_cast<long>(focused);
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        return;
    }
    // Without a manager no one else sets the focus, and no earlier time may make the server
    // ignore the request.
    GiveFocus(surface.window, manager.running ? time : CurrentTime);
}

void Driver::Impl::GiveFocus(Window window, Time time)
{
    focusRequest = NextRequest(display);
    XSetInputFocus(display, window, RevertToParent, time);
    focused = window;
}

} // namespace x11drv
