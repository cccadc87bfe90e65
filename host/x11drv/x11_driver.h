// The X11 backend of the screen: one X window for every window the screen shows, what the screen
// layer paints presented in it, and what the X server sends turned into the screen layer's
// input. It paints nothing itself. Host-only (C++); the window system never links X.
#pragma once

#include <memory>
#include <string>

#include "screen/backend.h"

namespace x11drv {

class Driver final : public screen::Backend {
  public:
    // Connects (nullptr: $DISPLAY); nullptr and a one-line reason when there is no display.
    static std::unique_ptr<Driver> Open(const char *displayName, std::string &error);
    // Closes the X windows and the connection.
    ~Driver() override;
    Driver(const Driver &) = delete;
    Driver &operator=(const Driver &) = delete;

    // The X window that shows a window of the model, 0 when none does.
    unsigned long XWindowOf(HWND hwnd) const;

    // screen::Backend
    screen::Size ScreenSize() const override;
    bool WindowManager() const override;
    void Create(HWND hwnd, screen::WindowRole role, screen::Rect where, HWND owner) override;
    void Destroy(HWND hwnd) override;
    void Show(HWND hwnd) override;
    void Move(HWND hwnd, int x, int y) override;
    void SetSize(HWND hwnd, screen::Size size) override;
    cairo_surface_t *NewSurface(HWND hwnd, screen::Size size) override;
    void Present(HWND hwnd, const std::vector<screen::Rect> &damage) override;
    void ShapeTo(HWND hwnd, const std::vector<screen::Rect> &parts) override;
    void SetTitle(HWND hwnd, const std::string &utf8) override;
    void Restack(const std::vector<HWND> &topFirst) override;
    void Activate(HWND frame) override;
    void Clicked(HWND frame, unsigned long time) override;
    screen::Point ToScreen(HWND hwnd, screen::Point at) const override;
    // The selections CLIPBOARD and PRIMARY (selections.cpp).
    void SetSelectionText(win::host::Selection which, const std::string &utf8) override;
    std::string SelectionText(win::host::Selection which) override;
    void SetPointerShape(screen::PointerShape shape) override;
    int EventFd() const override;
    void DeliverEvents(screen::Screen &screen) override;
    bool RoundTrip() override;
    bool Lost() const override;

    struct Impl;

  private:
    explicit Driver(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace x11drv
