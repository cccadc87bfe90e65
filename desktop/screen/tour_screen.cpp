#include "screen/tour_screen.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>

#include "desktop_windows.h"

namespace desktop::screen {
namespace {

// Long enough to see what a command did to the windows.
constexpr auto kPause = std::chrono::milliseconds(1500);

} // namespace

std::unique_ptr<TourScreen> TourScreen::Open(Session &session,
                                             const std::optional<std::filesystem::path> &pictures,
                                             std::string &error)
{
    std::unique_ptr<TourScreen> screen(new TourScreen(session));
    if (pictures) {
        std::error_code ec;
        std::filesystem::create_directories(*pictures, ec);
        if (ec) {
            error = "cannot make the directory " + pictures->string() + ": " + ec.message();
            return nullptr;
        }
        screen->pictures_ = pictures;
        screen->server_ = x11drv::PrivateServer::Start(error);
        if (!screen->server_) {
            error = "the pictures are taken on an X server of their own: " + error;
            return nullptr;
        }
        screen->pictureConnection_ = XOpenDisplay(screen->server_->Name().c_str());
        if (!screen->pictureConnection_) {
            error = "cannot connect to Xvfb on " + screen->server_->Name();
            return nullptr;
        }
    }
    const char *display = pictures ? screen->server_->Name().c_str() : std::getenv("DISPLAY");
    if (!display || !*display)
        return nullptr;
    screen->driver_ = x11drv::Driver::Open(display, error);
    if (!screen->driver_)
        return nullptr;
    session.Windows().ShowContents(&session.Store());
    return screen;
}

TourScreen::~TourScreen()
{
    session_.Windows().ShowContents(nullptr);
    driver_.reset();
    if (pictureConnection_)
        XCloseDisplay(pictureConnection_);
}

void TourScreen::Show()
{
    if (HWND desktop = session_.Windows().Frame(kDesktopFolder))
        driver_->SetDesktopWindow(desktop);
    driver_->ProcessEvents();
    if (pictures_)
        return;
    auto until = std::chrono::steady_clock::now() + kPause;
    for (auto now = until - kPause; now < until; now = std::chrono::steady_clock::now()) {
        pollfd in{driver_->ConnectionFd(), POLLIN, 0};
        poll(&in, 1,
             static_cast<int>(
                 std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()));
        driver_->ProcessEvents();
    }
}

std::optional<std::filesystem::path> TourScreen::Picture(const std::string &name,
                                                         std::string &error)
{
    if (!pictures_)
        return std::nullopt;
    Show();
    // The driver's last round trip has put everything on the server; the screen shows it.
    std::filesystem::path file = *pictures_ / (std::to_string(++taken_) + "-" + name + ".png");
    int number = DefaultScreen(pictureConnection_);
    cairo_surface_t *surface = cairo_xlib_surface_create(
        pictureConnection_, DefaultRootWindow(pictureConnection_),
        DefaultVisual(pictureConnection_, number), DisplayWidth(pictureConnection_, number),
        DisplayHeight(pictureConnection_, number));
    cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file.string() + ": " + cairo_status_to_string(status);
        return std::nullopt;
    }
    return file;
}

} // namespace desktop::screen
