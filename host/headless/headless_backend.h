// The headless backend of the screen: every window an image in memory, placed on a screen of a
// fixed size that exists nowhere else, and no input but what the program hands the screen layer
// by calls. Pictures of it need no display, and the screen layer's behaviour can be tried
// without one. Host-only (C++).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/backend.h"

namespace headless {

class Backend final : public screen::Backend {
  public:
    explicit Backend(screen::Size screenSize = {1024, 768});
    ~Backend() override;
    Backend(const Backend &) = delete;
    Backend &operator=(const Backend &) = delete;

    // The whole screen as it shows now, every window in its place and order, as a PNG.
    bool WriteScreen(const std::filesystem::path &png, std::string &error) const;
    // Where a window lies on the screen and how large it is; nothing when it is not shown.
    std::optional<screen::Rect> Placed(HWND hwnd) const;
    // The windows shown, from the top down.
    std::vector<HWND> Stacking() const;
    std::string Title(HWND hwnd) const;
    // The parts of a window that show; empty when all of it does.
    std::vector<screen::Rect> Shape(HWND hwnd) const;
    // The colour of a pixel of a window as 0xRRGGBB; nothing outside it.
    std::optional<unsigned long> Pixel(HWND hwnd, int x, int y) const;
    // The frame that has the keyboard, as the user last gave it by a click or the model did.
    HWND Keyboard() const { return keyboard_; }
    // What the pointer shows now.
    screen::PointerShape PointerShown() const { return pointer_; }

    // screen::Backend
    screen::Size ScreenSize() const override { return size_; }
    bool WindowManager() const override { return false; }
    void Create(HWND hwnd, screen::WindowRole role, screen::Rect where, HWND owner) override;
    void Destroy(HWND hwnd) override;
    void Show(HWND hwnd) override;
    void Move(HWND hwnd, int x, int y) override;
    void SetSize(HWND hwnd, screen::Size size) override;
    cairo_surface_t *NewSurface(HWND hwnd, screen::Size size) override;
    void Present(HWND, const std::vector<screen::Rect> &) override {}
    void ShapeTo(HWND hwnd, const std::vector<screen::Rect> &parts) override;
    void SetTitle(HWND hwnd, const std::string &utf8) override;
    void Restack(const std::vector<HWND> &topFirst) override;
    void Activate(HWND frame) override { keyboard_ = frame; }
    void Clicked(HWND frame, unsigned long) override { keyboard_ = frame; }
    screen::Point ToScreen(HWND hwnd, screen::Point at) const override;
    void SetSelectionText(win::host::Selection which, const std::string &utf8) override
    {
        selections_[which] = utf8;
    }
    std::string SelectionText(win::host::Selection which) override { return selections_[which]; }
    void SetPointerShape(screen::PointerShape shape) override { pointer_ = shape; }
    int EventFd() const override { return -1; }
    void DeliverEvents(screen::Screen &) override {}
    bool RoundTrip() override { return false; }
    bool Lost() const override { return false; }

  private:
    struct Window {
        screen::Rect where; // on the screen
        bool shown = false;
        std::string title;
        std::vector<screen::Rect> shape; // empty: all of it shows
        cairo_surface_t *image = nullptr;
    };
    screen::Size size_;
    std::map<HWND, Window> windows_;
    std::vector<HWND> stacking_; // top first
    HWND keyboard_ = 0;
    std::map<win::host::Selection, std::string> selections_; // kept in memory, as nowhere else
    screen::PointerShape pointer_ = screen::PointerShape::Arrow;
};

} // namespace headless
