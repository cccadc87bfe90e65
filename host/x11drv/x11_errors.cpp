#include "x11drv/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace x11drv {
namespace {

// Each error reported once: a fault that repeats at every repaint would flood the terminal.
std::set<std::pair<int, int>> &Reported()
{
    static std::set<std::pair<int, int>> reported;
    return reported;
}

int OnError(Display *display, XErrorEvent *event)
{
    if (ErrorExpected(event->request_code, event->error_code) ||
        !Reported().insert({event->request_code, event->error_code}).second)
        return 0;
    // Both names come from Xlib's own tables: no request is made while an error is handled.
    char error[128] = "";
    XGetErrorText(display, event->error_code, error, sizeof error);
    char request[64] = "";
    XGetErrorDatabaseText(display, "XRequest", std::to_string(event->request_code).c_str(), "",
                          request, sizeof request);
    std::fprintf(
        stderr, "%s: X error %d (%s) from request %d%s%s%s, minor code %d, resource 0x%lx\n",
        program_invocation_short_name, event->error_code, error, event->request_code,
        *request ? " (" : "", request, *request ? ")" : "", event->minor_code, event->resourceid);
    return 0;
}

} // namespace

bool ErrorExpected(int requestCode, int errorCode)
{
    struct Expected {
        int request, error;
    };
    static constexpr Expected kExpected[] = {
        // The keyboard is given to a window the driver saw viewable, but the window manager or
        // the user may unmap or iconify it before the server gets the request: the focus stays
        // where it was, which is all that can be done about it.
        {X_SetInputFocus, BadMatch},
        // Questions about windows that are not the driver's own and may be gone by the time
        // the server reads them: a window manager's check window left behind when it ended,
        // the frame it put around a window, a window another client destroyed meanwhile.
        {X_GetProperty, BadWindow},
        {X_QueryTree, BadWindow},
        {X_TranslateCoords, BadWindow},
    };
    for (const Expected &expected : kExpected)
        if (expected.request == requestCode && expected.error == errorCode)
            return true;
    return false;
}

void TakeErrors(Display *display)
{
    XSetErrorHandler(OnError);
    const char *sync = std::getenv("WP_X11_SYNC");
    if (sync && std::strcmp(sync, "1") == 0)
        XSynchronize(display, True);
}

} // namespace x11drv
