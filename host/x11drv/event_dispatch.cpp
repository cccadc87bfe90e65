// What the X server tells the backend, handed to the screen layer as its input or dealt with
// here when only X has a part in it (exposures, the pointer grab of a pop-up). What a window
// manager or another client does to a window (moves, sizes, iconifies, unmaps, destroys or
// activates it) reaches the screen layer, which tells the model.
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
    case ConfigureNotify:
        if (surface)
            OnConfigure(event.xconfigure, screen);
        break;
    case MapNotify:
    case UnmapNotify:
        if (surface)
            OnMapped(hwnd, *surface, event.type == MapNotify, screen);
        break;
    case DestroyNotify:
        // Another client destroyed the window (the driver forgets its own before it destroys
        // them).
        if (surface && event.xdestroywindow.window == surface->window)
            OnDestroyed(hwnd, screen);
        break;
    case FocusIn:
        InputContextFocus(event.xfocus.window, true);
        ResyncKeys(screen);
        OnFocusIn(hwnd, event.xfocus, screen);
        break;
    case FocusOut:
        InputContextFocus(event.xfocus.window, false);
        break;
    case SelectionRequest:
        OnSelectionRequest(event.xselectionrequest);
        break;
    case SelectionClear:
        OnSelectionClear(event.xselectionclear);
        break;
    case KeyPress:
        lastUserTime = event.xkey.time;
        OnKeyPress(event.xkey, screen);
        break;
    case KeyRelease:
        OnKeyRelease(event.xkey, screen);
        break;
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent &e = event.xbutton;
        lastUserTime = e.time;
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
        screen.Pointer(Pointer(Type::Motion, hwnd, latest.x, latest.y, latest.x_root, latest.y_root,
                               0, latest.time));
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

void Driver::Impl::OnConfigure(const XConfigureEvent &event, screen::Screen &screen)
{
    // Only the size and place the window has now count: a drag of its border sends a run of
    // them, and each size on the way would be painted for nothing.
    XConfigureEvent latest = event;
    XEvent next;
    while (XCheckTypedWindowEvent(display, latest.window, ConfigureNotify, &next))
        latest = next.xconfigure;
    HWND hwnd = HwndOf(latest.window);
    XSurface *surface = Find(hwnd);
    if (!surface)
        return;
    screen.Resized(hwnd, {latest.width, latest.height});
    // Where a manager's frame holds the window, the event's position is within the frame; the
    // window's own place on the screen is asked for. A place the driver asked for itself is
    // known already (and one on the way to it, in a drag, is no news).
    if (!surface->managed)
        return;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, latest.window, root, 0, 0, &x, &y, &child) ||
        (x == surface->where.x && y == surface->where.y))
        return;
    surface->where.x = x;
    surface->where.y = y;
    screen.Moved(hwnd, x, y);
}

void Driver::Impl::OnMapped(HWND hwnd, XSurface &surface, bool mapped, screen::Screen &screen)
{
    surface.viewable = mapped;
    if (!mapped) {
        // The driver never unmaps a window of its own: a manager iconified it, or another
        // client unmapped it. The manager keeps the window to map it again.
        if (focused == surface.window)
            focused = 0;
        surface.iconic = true;
        screen.Hidden(hwnd);
        return;
    }
    if (surface.iconic) {
        surface.iconic = false;
        screen.Restored(hwnd);
    }
    FocusActive(); // the active frame can have the keyboard now
    // A pop-up sees the clicks elsewhere, to go away.
    if (surface.role != screen::WindowRole::Frame && surface.role != screen::WindowRole::Desktop &&
        !grabbed)
        grabbed =
            XGrabPointer(display, surface.window, True, ButtonPressMask | ButtonReleaseMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
}

void Driver::Impl::OnDestroyed(HWND hwnd, screen::Screen &screen)
{
    Drop(hwnd);
    screen.DestroyedOutside(hwnd);
}

void Driver::Impl::OnFocusIn(HWND hwnd, const XFocusChangeEvent &event, screen::Screen &screen)
{
    // The keyboard came to the window by a manager's doing or another client's, not by the
    // pointer's passing over it (a manager whose focus follows the pointer): the window is
    // the one the user works in.
    XSurface *surface = Find(hwnd);
    if (!surface || event.mode != NotifyNormal || event.detail == NotifyPointer ||
        event.detail == NotifyInferior || event.serial < focusRequest)
        return;
    focused = surface->window;
    if (surface->role == screen::WindowRole::Frame || surface->role == screen::WindowRole::Desktop)
        screen.Activated(hwnd);
}

} // namespace x11drv
