// The tour on a screen: its windows shown on the X display while it runs, with a pause after
// each command for the person watching; or, for pictures, on an X server of its own (so that the
// pictures show the tour's windows alone, the same on every machine), with a picture of the
// screen written at each step that asks for one.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "x11drv/private_server.h"
#include "session.h"
#include "x11drv/x11_driver.h"

typedef struct _XDisplay Display;

namespace desktop::screen {

class TourScreen {
  public:
    // With `pictures`: a private display and that directory made for the pictures; nothing, with
    // `error` set, when either cannot be had. Without: the display of $DISPLAY, or nothing (and
    // no error) when there is none; `error` then says why when $DISPLAY names one that cannot be
    // opened. The session's folder windows show their contents from now on.
    static std::unique_ptr<TourScreen> Open(Session &session,
                                            const std::optional<std::filesystem::path> &pictures,
                                            std::string &error);
    ~TourScreen();
    TourScreen(const TourScreen &) = delete;
    TourScreen &operator=(const TourScreen &) = delete;

    // After a command: the screen shows what the session's windows are now, and the person
    // watching has a moment to see it.
    void Show();
    // Writes the screen as it is now to DIR/N-NAME.png; the file written, or nothing with
    // `error` set. Nothing and no error when no pictures are taken.
    std::optional<std::filesystem::path> Picture(const std::string &name, std::string &error);

  private:
    TourScreen(Session &session) : session_(session) {}

    Session &session_;
    std::unique_ptr<x11drv::PrivateServer> server_; // outlives the connections to it
    Display *pictureConnection_ = nullptr;
    std::unique_ptr<x11drv::Driver> driver_;
    std::optional<std::filesystem::path> pictures_;
    int taken_ = 0;
};

} // namespace desktop::screen
