// The properties a window manager and the user's tools read of a window (ICCCM and EWMH): which
// program made it on which machine, what kind of window it is, its name, and the size and place
// it asks for.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>

#include "x11drv/x11_state.h"

namespace x11drv {
namespace {

constexpr char kResourceName[] = "wpdesk";
constexpr char kResourceClass[] = "Wpdesk";

} // namespace

void Driver::Impl::Identify(const XSurface &surface, HWND owner)
{
    char name[sizeof kResourceName], className[sizeof kResourceClass];
    std::copy(std::begin(kResourceName), std::end(kResourceName), name);
    std::copy(std::begin(kResourceClass), std::end(kResourceClass), className);
    XClassHint classHint = {name, className};
    XSetClassHint(display, surface.window, &classHint);

    char host[HOST_NAME_MAX + 1] = "";
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine;
        char *list[] = {host};
        if (XStringListToTextProperty(list, 1, &machine)) {
            XSetWMClientMachine(display, surface.window, &machine);
            XFree(machine.value);
        }
    }
    unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, surface.window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&pid), 1);

    Atom type = atoms.typeNormal;
    switch (surface.role) {
    case screen::WindowRole::Desktop:
        type = atoms.typeDesktop;
        break;
    case screen::WindowRole::Menu:
        type = atoms.typePopupMenu;
        break;
    case screen::WindowRole::List:
        type = atoms.typeDropdownMenu;
        break;
    case screen::WindowRole::Frame:
        // A dialog stays above the window it is about, and goes with it.
        if (auto it = surfaces.find(owner); owner && it != surfaces.end()) {
            type = atoms.typeDialog;
            XSetTransientForHint(display, surface.window, it->second.window);
        }
        break;
    }
    XChangeProperty(display, surface.window, atoms.windowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&type), 1);
    if (surface.role == screen::WindowRole::Menu || surface.role == screen::WindowRole::List)
        return;

    // The manager gives the window the keyboard, and the window takes it (the passive model).
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display, surface.window, &hints);
    XSetWMProtocols(display, surface.window, &atoms.wmDeleteWindow, 1);
}

void Driver::Impl::SetSizeHints(const XSurface &surface)
{
    XSizeHints hints{};
    // The position is the window's own (static gravity): the manager puts its frame around the
    // window there, so that a window moved to where it was reported stays put instead of
    // moving down by the manager's title bar each time.
    hints.flags = USPosition | USSize | PMinSize | PWinGravity;
    hints.x = surface.where.x;
    hints.y = surface.where.y;
    hints.width = surface.where.cx;
    hints.height = surface.where.cy;
    hints.min_width = std::min(screen::kLeastFrame.cx, surface.where.cx);
    hints.min_height = std::min(screen::kLeastFrame.cy, surface.where.cy);
    hints.win_gravity = StaticGravity;
    XSetWMNormalHints(display, surface.window, &hints);
}

} // namespace x11drv
