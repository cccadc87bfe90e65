// What the X server tells the driver, handed to the part that deals with it.
#include "x11drv/driver_impl.h"

namespace x11drv {

void Driver::Impl::HandleEvent(XEvent &event)
{
    auto at = byWindow.find(event.xany.window);
    Surface *surface = at == byWindow.end() ? nullptr : Find(at->second);
    switch (event.type) {
    case Expose:
        if (surface && !surface->fresh) {
            const XExposeEvent &e = event.xexpose;
            CopyToWindow(*surface, {e.x, e.y, e.width, e.height});
        }
        break;
    case ConfigureNotify:
        if (surface && (event.xconfigure.width != surface->size.cx ||
                        event.xconfigure.height != surface->size.cy))
            Resized(*surface, {event.xconfigure.width, event.xconfigure.height});
        break;
    case MapNotify:
        if (surface) {
            surface->viewable = true;
            needsSync = true; // the active frame can have the keyboard now
            // A pop-up sees the clicks elsewhere, to go away.
            if (surface->popup && !grabbed)
                grabbed = XGrabPointer(display, surface->window, True,
                                       ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                                       GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        }
        break;
    case UnmapNotify:
        if (surface)
            surface->viewable = false;
        break;
    case FocusIn:
        ResyncKeys();
        break;
    case KeyPress:
        OnKeyPress(event.xkey);
        break;
    case KeyRelease:
        OnKeyRelease(event.xkey);
        break;
    case ButtonPress:
        OnButtonPress(event.xbutton);
        break;
    case ButtonRelease:
        OnButtonRelease(event.xbutton);
        break;
    case MotionNotify:
        OnMotion(event.xmotion);
        break;
    case ClientMessage:
        // The window manager's close button closes the frame, as the platform closes it.
        if (surface && !surface->popup && event.xclient.message_type == atoms.wmProtocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == atoms.wmDeleteWindow)
            WinSendMsg(surface->hwnd, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

} // namespace x11drv
