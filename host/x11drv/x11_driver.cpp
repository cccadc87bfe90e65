#include "x11drv/x11_driver.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <cairo.h>

#include "x11drv/driver_impl.h"
#include "x11drv/painter.h"

namespace x11drv {
namespace {

// Errors come back for requests on windows that went away meanwhile (a focus on a window
// being unmapped): none of them is a reason to end the program, as Xlib's default would.
int IgnoreError(Display *, XErrorEvent *)
{
    return 0;
}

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

// A window manager announces itself with a check window on the root.
bool HasWindowManager(Display *display, Window root)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool found = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

} // namespace

Driver::Impl::~Impl()
{
    std::vector<HWND> all;
    for (const auto &[hwnd, surface] : surfaces)
        all.push_back(hwnd);
    for (HWND hwnd : all)
        DestroySurface(hwnd);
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
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(QuietIOError);
    auto impl = std::make_unique<Impl>();
    XSetIOErrorExitHandler(display, NoteConnectionLost, impl.get());
    impl->display = display;
    impl->screen = DefaultScreen(display);
    impl->root = RootWindow(display, impl->screen);
    // A held key repeats as presses alone, so that a repeat never looks like a new press.
    Bool detectable = False;
    impl->detectableRepeat = XkbSetDetectableAutoRepeat(display, True, &detectable) && detectable;
    impl->atoms = {XInternAtom(display, "WM_PROTOCOLS", False),
                   XInternAtom(display, "WM_DELETE_WINDOW", False),
                   XInternAtom(display, "_NET_WM_NAME", False),
                   XInternAtom(display, "UTF8_STRING", False),
                   XInternAtom(display, "_WP_HWND", False),
                   XInternAtom(display, "_WP_DISPLAY_LIST", False),
                   XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
                   XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False)};
    impl->windowManager = HasWindowManager(display, impl->root);

    std::unique_ptr<Driver> driver(new Driver(std::move(impl)));
    win::host::SetDisplayDriver(driver.get());
    driver->ProcessEvents();
    return driver;
}

Driver::Driver(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Driver::~Driver()
{
    win::host::SetDisplayDriver(nullptr);
}

int Driver::ConnectionFd() const
{
    return ConnectionNumber(impl_->display);
}

void Driver::ProcessEvents()
{
    Impl &d = *impl_;
    // A window procedure that runs inside a dispatch may not start another.
    if (d.processing)
        return;
    d.processing = true;
    // Ends with a round trip, so that everything the server did before this call is handled
    // and nothing is left in the queue for a poll on the connection to miss.
    do {
        while (!d.lost && XPending(d.display)) {
            XEvent event;
            XNextEvent(d.display, &event);
            d.HandleEvent(event);
        }
        if (d.needsSync && !d.lost)
            d.Sync();
        XSync(d.display, False);
    } while (!d.lost && XPending(d.display));
    d.processing = false;
}

bool Driver::ConnectionLost() const
{
    return impl_->lost;
}

void Driver::SetDesktopWindow(HWND frame)
{
    impl_->desktop = frame;
    impl_->DestroySurface(frame); // made again, full screen
    impl_->needsSync = true;
}

bool Driver::WritePicture(HWND topLevel, const std::filesystem::path &png, std::string &error)
{
    Surface *surface = impl_->Find(topLevel);
    if (!surface || surface->fresh) {
        error = "no window on the screen shows window " + std::to_string(topLevel);
        return false;
    }
    cairo_surface_t *image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface->size.cx, surface->size.cy);
    cairo_t *cr = cairo_create(image);
    Paint(cr, surface->painted, impl_->metrics);
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(image, png.c_str());
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + png.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

std::vector<DisplayItem> Driver::DisplayList(HWND topLevel) const
{
    Surface *surface = impl_->Find(topLevel);
    return surface ? surface->painted : std::vector<DisplayItem>();
}

unsigned long Driver::XWindowOf(HWND topLevel) const
{
    Surface *surface = impl_->Find(topLevel);
    return surface ? surface->window : 0;
}

void Driver::WindowCreated(HWND)
{
    impl_->needsSync = true;
}

void Driver::WindowDestroyed(HWND hwnd)
{
    // The window goes from the screen at once, even if the program handles no events for a
    // while; its record stays in the tree until the window system is done with it.
    impl_->gone.insert(hwnd);
    impl_->DestroySurface(hwnd);
    XFlush(impl_->display);
    impl_->needsSync = true;
}

void Driver::WindowPlaced(HWND)
{
    impl_->needsSync = true;
}
void Driver::ZOrderChanged(HWND)
{
    impl_->needsSync = true;
}
void Driver::ActivationChanged(HWND, HWND)
{
    impl_->needsSync = true;
}
void Driver::LookChanged(HWND)
{
    impl_->needsSync = true;
}

} // namespace x11drv
