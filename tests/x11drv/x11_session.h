// What the display driver's tests share: an Xvfb of their own, the driver on it, and a second
// connection that plays the user through XTest and reads what the server shows. Every wait
// polls with a time limit; a test that fails leaves a picture of the screen in the build folder.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "win/win_host.h"
#include "x11drv/x11_driver.h"
#include "x11drv/private_server.h"

typedef struct _XDisplay Display;

namespace wpt {

class X11Session {
  public:
    // Starts the server and opens the driver; check Ready() (and Error()) before use.
    X11Session();
    ~X11Session();

    bool Ready() const { return driver != nullptr; }
    const std::string &Error() const { return error_; }

    // Lets the driver handle what came until `done` holds; false after the limit.
    bool WaitFor(const std::function<bool()> &done, int limitMs = 5000);
    // Lets the driver handle everything the test's input has caused so far.
    void Settle();

    // The display item of a top-level window that matches, if it is painted.
    std::optional<x11drv::DisplayItem>
    FindItem(HWND topLevel, const std::function<bool(const x11drv::DisplayItem &)> &match) const;
    // The centre of an item, on the screen.
    std::pair<int, int> ScreenPoint(HWND topLevel, const x11drv::DisplayItem &item) const;

    // The user, through XTest. A delay is the server's: the event happens that much later by
    // its clock, which is what a double-click is measured with.
    void MoveTo(std::pair<int, int> point);
    void Button(unsigned button, bool down, unsigned long delayMs = 0);
    void Click(std::pair<int, int> point, unsigned button = 1, unsigned long delayMs = 0);
    void Key(const char *keysymName, bool down);
    // What a window manager sends when the user closes the window (WM_DELETE_WINDOW).
    void RequestClose(unsigned long window);

    // Whether the X window shows on the screen (mapped and viewable).
    bool Viewable(unsigned long window) const;
    // A property of the X window as text, empty when it has none.
    std::string Property(unsigned long window, const char *name) const;
    // The colour of a pixel of an X window as 0xRRGGBB.
    unsigned long Pixel(unsigned long window, int x, int y) const;

    std::unique_ptr<x11drv::PrivateServer> server;
    Display *user = nullptr; // the test's own connection
    std::unique_ptr<x11drv::Driver> driver;

  private:
    void KeepScreenshot() const;
    std::string error_;
};

} // namespace wpt
