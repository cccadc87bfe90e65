// A window resized from outside: a run of sizes is taken as the last one, and the window's
// painting surface is made once for it.
// GoogleTest before Xlib, whose macros (None, Bool, Status) would change its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "container_frame.h"
#include "x11_session.h"

namespace {

// The driver, with a count of the painting surfaces the screen asks it for.
class CountingSurfaces final : public screen::Backend {
  public:
    CountingSurfaces(std::unique_ptr<x11drv::Driver> driver, int &made)
        : driver_(std::move(driver)), made_(made)
    {
    }
    cairo_surface_t *NewSurface(HWND hwnd, screen::Size size) override
    {
        ++made_;
        return driver_->NewSurface(hwnd, size);
    }

    screen::Size ScreenSize() const override { return driver_->ScreenSize(); }
    bool WindowManager() const override { return driver_->WindowManager(); }
    void Create(HWND hwnd, screen::WindowRole role, screen::Rect where, HWND owner) override
    {
        driver_->Create(hwnd, role, where, owner);
    }
    void Destroy(HWND hwnd) override { driver_->Destroy(hwnd); }
    void Show(HWND hwnd) override { driver_->Show(hwnd); }
    void Move(HWND hwnd, int x, int y) override { driver_->Move(hwnd, x, y); }
    void SetSize(HWND hwnd, screen::Size size) override { driver_->SetSize(hwnd, size); }
    void Present(HWND hwnd, const std::vector<screen::Rect> &damage) override
    {
        driver_->Present(hwnd, damage);
    }
    void ShapeTo(HWND hwnd, const std::vector<screen::Rect> &parts) override
    {
        driver_->ShapeTo(hwnd, parts);
    }
    void SetTitle(HWND hwnd, const std::string &utf8) override { driver_->SetTitle(hwnd, utf8); }
    void Restack(const std::vector<HWND> &topFirst) override { driver_->Restack(topFirst); }
    void Activate(HWND frame) override { driver_->Activate(frame); }
    void Clicked(HWND frame, unsigned long time) override { driver_->Clicked(frame, time); }
    screen::Point ToScreen(HWND hwnd, screen::Point at) const override
    {
        return driver_->ToScreen(hwnd, at);
    }
    void SetSelectionText(win::host::Selection which, const std::string &utf8) override
    {
        driver_->SetSelectionText(which, utf8);
    }
    std::string SelectionText(win::host::Selection which) override
    {
        return driver_->SelectionText(which);
    }
    void SetPointerShape(screen::PointerShape shape) override { driver_->SetPointerShape(shape); }
    int EventFd() const override { return driver_->EventFd(); }
    void DeliverEvents(screen::Screen &screen) override { driver_->DeliverEvents(screen); }
    bool RoundTrip() override { return driver_->RoundTrip(); }
    bool Lost() const override { return driver_->Lost(); }

  private:
    std::unique_ptr<x11drv::Driver> driver_;
    int &made_;
};

TEST(ResizedFromOutside, ARunOfSizesMakesOneSurfaceForTheLast)
{
    int made = 0;
    wpt::X11Session x([&](std::unique_ptr<x11drv::Driver> driver) {
        return std::make_unique<CountingSurfaces>(std::move(driver), made);
    });
    ASSERT_TRUE(x.Ready()) << x.Error();
    HAB hab = WinInitialize(0);
    HWND frame = wpt::ContainerFrame("Resized");
    ASSERT_TRUE(x.WaitFor([&] { return x.Viewable(x.XWindowOf(frame)); }));
    const int before = made;

    // As a window manager's resize by the border sends them, all queued before the screen looks.
    for (int step = 1; step <= 5; ++step)
        XResizeWindow(x.user, x.XWindowOf(frame), 300 + 10 * step, 200 + 10 * step);
    XSync(x.user, False);
    x.driver->RoundTrip();
    x.Settle();
    EXPECT_EQ(made - before, 1);
    auto frameItem = x.FindItem(frame, [&](const screen::DisplayItem &item) {
        return item.kind == screen::ItemKind::Frame;
    });
    ASSERT_TRUE(frameItem);
    EXPECT_EQ(frameItem->rect, (screen::Rect{0, 0, 350, 250}));

    // The same size again makes nothing anew.
    XResizeWindow(x.user, x.XWindowOf(frame), 350, 250);
    XMoveWindow(x.user, x.XWindowOf(frame), 60, 70);
    x.Settle();
    EXPECT_EQ(made - before, 1);
    WinTerminate(hab);
}

} // namespace
