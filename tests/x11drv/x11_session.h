// What the X11 backend's tests share: an Xvfb of their own, the screen on it, and a second
// connection that plays the user through XTest and reads what the server shows. Every wait
// polls with a time limit; a test that fails leaves a picture of the screen in the build folder.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screen/screen.h"
#include "win/win_host.h"
#include "window_manager_process.h"
#include "x11drv/private_server.h"
#include "x11drv/x11_driver.h"

typedef struct _XDisplay Display;

namespace wpt {

class X11Session {
  public:
    // Starts the server (and on it the window manager named, if one is) and opens the screen
    // on it, over the driver or over what `wrap` makes of it; check Ready() (and Error(), and
    // ManagerMissing() for a manager that is not installed) before use.
    using Wrap = std::function<std::unique_ptr<screen::Backend>(std::unique_ptr<x11drv::Driver>)>;
    explicit X11Session(const Wrap &wrap = {}, const std::string &windowManager = "");
    ~X11Session();

    bool Ready() const { return screen != nullptr; }
    const std::string &Error() const { return error_; }
    bool ManagerMissing() const { return managerMissing_; }

    // Lets the screen handle what came until `done` holds; false after the limit.
    bool WaitFor(const std::function<bool()> &done, int limitMs = 5000);
    // Lets the screen handle everything the test's input has caused so far.
    void Settle();

    // The display item of a top-level window that matches, if it is painted.
    std::optional<screen::DisplayItem>
    FindItem(HWND topLevel, const std::function<bool(const screen::DisplayItem &)> &match) const;
    // The centre of an item, on the screen.
    std::pair<int, int> ScreenPoint(HWND topLevel, const screen::DisplayItem &item) const;
    // The X window that shows a window of the model, 0 when none does.
    unsigned long XWindowOf(HWND hwnd) const { return driver ? driver->XWindowOf(hwnd) : 0; }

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
    std::unique_ptr<WindowManagerProcess> manager;
    Display *user = nullptr;          // the test's own connection
    x11drv::Driver *driver = nullptr; // the screen's backend
    std::unique_ptr<screen::Screen> screen;

  private:
    void KeepScreenshot() const;
    std::string error_;
    bool managerMissing_ = false;
};

} // namespace wpt
