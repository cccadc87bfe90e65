#include "x11drv/window_manager.h"

#include <X11/Xatom.h>

#include <string>
#include <vector>

namespace x11drv {
namespace {

// A property of 32-bit items (windows, atoms), empty when the window has none of that type.
std::vector<unsigned long> Items(Display *display, Window window, const char *name, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type,
                           &actual, &format, &count, &after, &data) == Success &&
        actual == type && format == 32 && data) {
        auto *values = reinterpret_cast<unsigned long *>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// The check window names itself: a manager that ended leaves the root's property behind,
// pointing at a window that is gone or at one that says nothing.
bool Announced(Display *display, Window root)
{
    auto check = Items(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() != 1)
        return false;
    // The window may be gone: XGetWindowProperty on it is then a BadWindow, which the driver's
    // error handler expects for this request.
    auto self = Items(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return self.size() == 1 && self[0] == check[0];
}

} // namespace

WindowManagerInfo FindWindowManager(Display *display, int screen)
{
    WindowManagerInfo manager;
    Window root = RootWindow(display, screen);
    XWindowAttributes attributes;
    bool redirected = XGetWindowAttributes(display, root, &attributes) &&
                      (attributes.all_event_masks & SubstructureRedirectMask);
    std::string selection = "WM_S" + std::to_string(screen);
    bool owned =
        XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
    manager.running = redirected || owned;
    manager.ewmh = manager.running && Announced(display, root);
    if (!manager.ewmh)
        return manager;
    Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom desktopType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    for (unsigned long atom : Items(display, root, "_NET_SUPPORTED", XA_ATOM)) {
        manager.activeWindow = manager.activeWindow || atom == activeWindow;
        manager.desktopType = manager.desktopType || atom == desktopType;
    }
    return manager;
}

} // namespace x11drv
