// What the X server tells the backend, handed to the screen layer as its input or dealt with
// here when only X has a part in it (exposures, mapping, the pointer grab of a pop-up).
#include "x11drv/x11_state.h"

namespace x11drv {
namespace {

screen::PointerEvent Pointer(screen::PointerEvent::Type type, HWND hwnd, int x, int y, int rootX,
                             int rootY, unsigned button, Time time)
{
    return {type, hwnd, x, y, rootX, rootY, button, time};
}

} // namespace

void Driver::Impl::HandleEvent(XEvent &event, screen::Screen &screen)
{
    HWND hwnd = HwndOf(event.xany.window);
    XSurface *surface = Find(hwnd);
    using Type = screen::PointerEvent::Type;
    switch (event.type) {
    case Expose:
        if (surface && surface->presented) {
            const XExposeEvent &e = event.xexpose;
            XCopyArea(display, surface->pixmap, surface->window, DefaultGC(display, this->screen),
                      e.x, e.y, e.width, e.height, e.x, e.y);
        }
        break;
    case ConfigureNotify: {
        // Only the size the window has now counts: a drag of its border sends a run of them,
        // and each size on the way would be painted for nothing.
        XConfigureEvent latest = event.xconfigure;
        XEvent next;
        while (XCheckTypedWindowEvent(display, latest.window, ConfigureNotify, &next))
            latest = next.xconfigure;
        if (surface)
            screen.Resized(hwnd, {latest.width, latest.height});
        break;
    }
    case MapNotify:
        if (!surface)
            break;
        surface->viewable = true;
        FocusActive(); // the active frame can have the keyboard now
        // A pop-up sees the clicks elsewhere, to go away.
        if (surface->role != screen::WindowRole::Frame &&
            surface->role != screen::WindowRole::Desktop && !grabbed)
            grabbed = XGrabPointer(display, surface->window, True,
                                   ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        break;
    case UnmapNotify:
        if (surface)
            surface->viewable = false;
        break;
    case FocusIn:
        ResyncKeys(screen);
        break;
    case KeyPress:
        OnKeyPress(event.xkey, screen);
        break;
    case KeyRelease:
        OnKeyRelease(event.xkey, screen);
        break;
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent &e = event.xbutton;
        // Buttons 4 and 5 are the wheel's steps up and down, each a press and a release.
        if (e.button == Button4 || e.button == Button5) {
            screen::PointerEvent wheel =
                Pointer(Type::Wheel, hwnd, e.x, e.y, e.x_root, e.y_root, 0, e.time);
            wheel.wheel = e.button == Button5 ? 1 : -1;
            if (event.type == ButtonPress)
                screen.Pointer(wheel);
            break;
        }
        screen.Pointer(Pointer(event.type == ButtonPress ? Type::Press : Type::Release, hwnd, e.x,
                               e.y, e.x_root, e.y_root, e.button, e.time));
        break;
    }
    case MotionNotify: {
        // Only where the pointer is now counts: the motions queued behind this one are skipped.
        XMotionEvent latest = event.xmotion;
        XEvent next;
        while (XCheckTypedWindowEvent(display, latest.window, MotionNotify, &next))
            latest = next.xmotion;
        screen.Pointer(Pointer(Type::Motion, hwnd, latest.x, latest.y, latest.x_root,
                               latest.y_root, 0, latest.time));
        break;
    }
    case ClientMessage:
        // The window manager's close button.
        if (surface && event.xclient.message_type == atoms.wmProtocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == atoms.wmDeleteWindow)
            screen.CloseRequested(hwnd);
        break;
    default:
        break;
    }
}

} // namespace x11drv
