/*
 * Runs a private X server for a test and puts the window system's screen on it through the X11
 * driver, while a second connection acts as the user. Input goes from that connection through
 * XTest to the server, reaches the driver as events, and is handled when WaitFor or Settle calls
 * ProcessEvents. Checks read either the screen's display lists or the server itself. Construction
 * must have succeeded before input, waits or queries are used, as they do not check the connection
 * or the screen.
 */
#include "x11_session.h"

// GoogleTest before Xlib, whose macros (None, Bool, Status) would change its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo-xlib.h>
#include <poll.h>

#include <chrono>
#include <filesystem>

namespace wpt {

// Any step that fails returns early and leaves screen null, which is what Ready() tests.
X11Session::X11Session(const Wrap &wrap, const std::string &windowManager)
{
    server = x11drv::PrivateServer::Start(error_);
    if (!server)
        return;
    if (!windowManager.empty()) {
        manager =
            WindowManagerProcess::Start(windowManager, server->Name(), managerMissing_, error_);
        if (!manager)
            return;
    }
    user = XOpenDisplay(server->Name().c_str());
    if (!user) {
        error_ = "cannot connect to " + server->Name();
        return;
    }
    auto backend = x11drv::Driver::Open(server->Name().c_str(), error_);
    if (!backend)
        return;
    // Taken before ownership moves into the screen, possibly inside a wrapper; the pointer is good
    // only while the screen keeps the driver.
    driver = backend.get();
    screen = std::make_unique<screen::Screen>(wrap ? wrap(std::move(backend)) : std::move(backend));
}

X11Session::~X11Session()
{
    if (user && ::testing::Test::HasFailure())
        KeepScreenshot();
    // Leaves the window system as a fresh process finds it, for runs of many tests in one.
    for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
        WinDestroyWindow(hwnd);
    // Clients go before the server, which is the first member and so is destroyed last; by default
    // Xlib ends the process when a connection loses its server.
    screen.reset();
    manager.reset();
    if (user)
        XCloseDisplay(user);
}

bool X11Session::WaitFor(const std::function<bool()> &done, int limitMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        XSync(user, False); // what the test asked of the server has happened
        screen->ProcessEvents();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Wakes early when the driver has input, and after 10 ms at the latest, since a condition
        // on the server's state may come true without an event for the driver.
        pollfd in = {screen->EventFd(), POLLIN, 0};
        poll(&in, 1, 10);
    }
}

void X11Session::Settle()
{
    // The server has done what the test asked; the driver's round trip then sees the rest.
    XSync(user, False);
    screen->ProcessEvents();
}

std::optional<screen::DisplayItem>
X11Session::FindItem(HWND topLevel,
                     const std::function<bool(const screen::DisplayItem &)> &match) const
{
    for (const screen::DisplayItem &item : screen->DisplayList(topLevel))
        if (match(item))
            return item;
    return std::nullopt;
}

std::pair<int, int> X11Session::ScreenPoint(HWND topLevel, const screen::DisplayItem &item) const
{
    // The server translates, so the result also holds when a window manager has put the window
    // inside a frame of its own. Halves round down: x 10 and width 25 give 22.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(user, driver->XWindowOf(topLevel), DefaultRootWindow(user),
                          item.rect.x + item.rect.cx / 2, item.rect.y + item.rect.cy / 2, &x, &y,
                          &child);
    return {x, y};
}

void X11Session::MoveTo(std::pair<int, int> point)
{
    // XTest takes a delay here, and CurrentTime is 0, so the event happens at once. Without the
    // flush the request could stay in Xlib's buffer.
    XTestFakeMotionEvent(user, DefaultScreen(user), point.first, point.second, CurrentTime);
    XFlush(user);
}

void X11Session::Button(unsigned button, bool down, unsigned long delayMs)
{
    XTestFakeButtonEvent(user, button, down, delayMs);
    XFlush(user);
}

void X11Session::Click(std::pair<int, int> point, unsigned button, unsigned long delayMs)
{
    MoveTo(point);
    Button(button, true, delayMs);
    Button(button, false);
}

void X11Session::Key(const char *keysymName, bool down)
{
    KeyCode code = XKeysymToKeycode(user, XStringToKeysym(keysymName));
    XTestFakeKeyEvent(user, code, down, CurrentTime);
    XFlush(user);
}

bool X11Session::Viewable(unsigned long window) const
{
    XWindowAttributes attributes;
    return window && XGetWindowAttributes(user, window, &attributes) &&
           attributes.map_state == IsViewable;
}

std::string X11Session::Property(unsigned long window, const char *name) const
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string text;
    // The length counts 32-bit units, so up to 4 MiB are read. Format 32 data arrives as an array
    // of long, hence the cast below; a list of several values gives empty text.
    if (XGetWindowProperty(user, window, XInternAtom(user, name, False), 0, 1 << 20, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data) {
        if (format == 8)
            text.assign(reinterpret_cast<char *>(data), count);
        else if (format == 32 && count == 1)
            text = std::to_string(*reinterpret_cast<unsigned long *>(data));
    }
    if (data)
        XFree(data);
    return text;
}

unsigned long X11Session::Pixel(unsigned long window, int x, int y) const
{
    XImage *image = XGetImage(user, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    // Masking drops a high byte, 0xFF336699 becoming 0x336699, and keeps every colour apart from
    // the ~0ul of a failed read.
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void X11Session::KeepScreenshot() const
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(X11_SCREENSHOT_DIR);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".png";
    // Parameterised tests have slashes in their names, which would be read as folders:
    // Suite/0.Case becomes Suite_0.Case.
    for (char &c : name)
        if (c == '/')
            c = '_';
    Window root = DefaultRootWindow(user);
    int screen = DefaultScreen(user);
    cairo_surface_t *surface =
        cairo_xlib_surface_create(user, root, DefaultVisual(user, screen),
                                  DisplayWidth(user, screen), DisplayHeight(user, screen));
    cairo_surface_write_to_png(surface, (dir / name).c_str());
    cairo_surface_destroy(surface);
    std::printf("screenshot kept: %s\n", (dir / name).c_str());
}

void X11Session::RequestClose(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(user, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(user, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask makes the server send the event to the client that created the window.
    XSendEvent(user, window, False, NoEventMask, &event);
    XSync(user, False);
}

} // namespace wpt
