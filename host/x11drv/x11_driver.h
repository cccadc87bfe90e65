// The display driver for X11: every visible top-level window of the window system mirrored as
// an X window and painted from the model, and the user's keyboard and mouse fed back in as the
// window system's input. Host-only (C++); the window system never links X, the program that
// shows its windows links this library and keeps one Driver while it runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "win/display_driver.h"
#include "x11drv/display_item.h"

namespace x11drv {

class Driver final : public win::host::DisplayDriver {
  public:
    // Connects (nullptr: $DISPLAY), installs a non-fatal X error handler, registers itself with
    // the window system and mirrors the windows there are; nullptr and a one-line reason when
    // there is no display.
    static std::unique_ptr<Driver> Open(const char *displayName, std::string &error);
    // Unregisters, closes the X windows and the connection.
    ~Driver() override;
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;

    // The connection's file descriptor, for the program's poll loop.
    int ConnectionFd() const;
    // Handles every queued event without waiting for more; then brings the X windows in line with
    // the model and repaints what changed. What the window system tells the driver between two
    // calls reaches the screen at the next. Ends with a round trip to the server: whatever the
    // server did before the call is handled when it returns.
    void ProcessEvents();
    // The connection to the server broke: the windows show nowhere any more, and the program
    // is to end (the driver's calls do nothing from then on).
    bool ConnectionLost() const;

    // The frame that shows the desktop: it fills the screen and lies below every other window.
    void SetDesktopWindow(HWND frame);

    // A picture of a top-level window (or of a dropped list's pop-up) as it is painted now.
    bool WritePicture(HWND topLevel, const std::filesystem::path &png, std::string &error);
    // What is painted in a top-level window (or a dropped list's pop-up, by the list's handle).
    std::vector<DisplayItem> DisplayList(HWND topLevel) const;
    // The X window that shows it, 0 when none does.
    unsigned long XWindowOf(HWND topLevel) const;

    // win::host::DisplayDriver
    void WindowCreated(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowPlaced(HWND hwnd) override;
    void ZOrderChanged(HWND parent) override;
    void ActivationChanged(HWND active, HWND focus) override;
    void LookChanged(HWND hwnd) override;

    struct Impl;

  private:
    explicit Driver(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace x11drv
