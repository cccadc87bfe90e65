#include "x11drv/x11_driver.h"

#include <X11/XKBlib.h>
#include <cairo.h>

#include "x11drv/x11_errors.h"
#include "x11drv/x11_state.h"

namespace x11drv {
namespace {

// The connection broke (the server ended, or was killed). Xlib's default prints its own message
// and ends the process, which would lose what the windows still hold; instead the driver notes
// it, every further call on the connection does nothing, and the program ends in its own way.
int QuietIOError(Display *)
{
    return 0;
}

void NoteConnectionLost(Display *, void *impl)
{
    static_cast<Driver::Impl *>(impl)->lost = true;
}

} // namespace

Driver::Impl::~Impl()
{
    for (auto &[hwnd, surface] : surfaces) {
        DestroyInputContext(surface.window);
        FreePixmap(surface);
        XDestroyWindow(display, surface.window);
    }
    if (inputMethod)
        XCloseIM(inputMethod);
    if (selectionWindow)
        XDestroyWindow(display, selectionWindow);
    if (display)
        XCloseDisplay(display);
}

std::unique_ptr<Driver> Driver::Open(const char *displayName, std::string &error)
{
    Display *display = XOpenDisplay(displayName);
    if (!display) {
        const char *name = displayName ? displayName : getenv("DISPLAY");
        error = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
        return nullptr;
    }
    TakeErrors(display);
    XSetIOErrorHandler(QuietIOError);
    auto impl = std::make_unique<Impl>();
    XSetIOErrorExitHandler(display, NoteConnectionLost, impl.get());
    impl->display = display;
    impl->screen = DefaultScreen(display);
    impl->root = RootWindow(display, impl->screen);
    // A held key repeats as presses alone, so that a repeat never looks like a new press.
    Bool detectable = False;
    impl->detectableRepeat = XkbSetDetectableAutoRepeat(display, True, &detectable) && detectable;
    auto atom = [display](const char *name) { return XInternAtom(display, name, False); };
    impl->atoms = {atom("WM_PROTOCOLS"),
                   atom("WM_DELETE_WINDOW"),
                   atom("WM_STATE"),
                   atom("_NET_WM_NAME"),
                   atom("UTF8_STRING"),
                   atom("_WP_HWND"),
                   atom("_NET_WM_PID"),
                   atom("_NET_ACTIVE_WINDOW"),
                   atom("_NET_WM_WINDOW_TYPE"),
                   atom("_NET_WM_WINDOW_TYPE_DESKTOP"),
                   atom("_NET_WM_WINDOW_TYPE_NORMAL"),
                   atom("_NET_WM_WINDOW_TYPE_DIALOG"),
                   atom("_NET_WM_WINDOW_TYPE_POPUP_MENU"),
                   atom("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"),
                   atom("CLIPBOARD"),
                   atom("TARGETS"),
                   atom("_WP_PASTED")};
    // Never shown: it owns the selections and receives what is pasted.
    impl->selectionWindow = XCreateSimpleWindow(display, impl->root, -1, -1, 1, 1, 0, 0, 0);
    XSelectInput(display, impl->selectionWindow, PropertyChangeMask);
    impl->OpenInputMethod();
    impl->manager = FindWindowManager(display, impl->screen);
    return std::unique_ptr<Driver>(new Driver(std::move(impl)));
}

Driver::Driver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Driver::~Driver() = default;

unsigned long Driver::XWindowOf(HWND hwnd) const
{
    XSurface *surface = impl_->Find(hwnd);
    return surface ? surface->window : 0;
}

screen::Size Driver::ScreenSize() const
{
    return {DisplayWidth(impl_->display, impl_->screen),
            DisplayHeight(impl_->display, impl_->screen)};
}

bool Driver::WindowManager() const
{
    return impl_->manager.running;
}

int Driver::EventFd() const
{
    return ConnectionNumber(impl_->display);
}

void Driver::DeliverEvents(screen::Screen &screen)
{
    Impl &d = *impl_;
    while (!d.lost && XPending(d.display)) {
        XEvent event;
        XNextEvent(d.display, &event);
        // The input method sees the keys first: a dead key is its own.
        if (XFilterEvent(&event, None))
            continue;
        d.HandleEvent(event, screen);
    }
}

bool Driver::RoundTrip()
{
    if (impl_->lost)
        return false;
    XSync(impl_->display, False);
    return !impl_->lost && XPending(impl_->display);
}

bool Driver::Lost() const
{
    return impl_->lost;
}

} // namespace x11drv
