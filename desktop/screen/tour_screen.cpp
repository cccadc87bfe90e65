/*
 * Shows a session's windows on an X display or on a screen in memory, which Open chooses by
 * whether a picture directory is given. Show handles the waiting events and, on a display, goes on
 * handling them during a pause; Picture calls Show first, so that the file has the latest state.
 */
#include "screen/tour_screen.h"

#include <poll.h>

#include <chrono>
#include <cstdlib>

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
        screen->screen_ = LoadedScreen::InMemory(error);
    } else {
        const char *display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as unset, and error stays as it was.
        if (!display || !*display)
            return nullptr;
        screen->screen_ = LoadedScreen::OnDisplay(display, error);
    }
    if (!screen->screen_)
        return nullptr;
    session.Windows().ShowContents(&session.Store());
    return screen;
}

TourScreen::~TourScreen()
{
    session_.Windows().ShowContents(nullptr);
}

void TourScreen::Show()
{
    screen_->ProcessEvents();
    if (pictures_)
        return;
    // The pause runs to a fixed moment, so events that wake poll early neither shorten nor
    // lengthen it: after one at 400 ms, the next poll waits at most 1100.
    auto until = std::chrono::steady_clock::now() + kPause;
    for (auto now = until - kPause; now < until; now = std::chrono::steady_clock::now()) {
        pollfd in{screen_->EventFd(), POLLIN, 0};
        poll(&in, 1,
             static_cast<int>(
                 std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()));
        screen_->ProcessEvents();
    }
}

std::optional<std::filesystem::path> TourScreen::Picture(const std::string &name,
                                                         std::string &error)
{
    if (!pictures_)
        return std::nullopt;
    Show();
    // The number goes up before the write, so a picture that fails still uses one: after
    // 1-open.png and a failure, the next file begins with 3.
    std::filesystem::path file = *pictures_ / (std::to_string(++taken_) + "-" + name + ".png");
    if (!screen_->WriteScreen(file, error))
        return std::nullopt;
    return file;
}

} // namespace desktop::screen
