// X errors: the expected ones pass in silence, every other is reported once with its codes, and a
// synchronous connection reports it from the call that caused it.
// GoogleTest before Xlib, whose macros (None, Bool, Status) would change its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "x11drv/private_server.h"
#include "x11drv/x11_driver.h"

namespace {

constexpr HWND kWindow = 7;
// The core protocol's request codes (X11/Xproto.h, whose BOOL is not the window system's).
constexpr int kConfigureWindow = 12;
constexpr int kChangeProperty = 18;

// The driver with one window of its own, which the test's connection can take away.
class XErrors : public ::testing::Test {
  protected:
    void Open(bool synchronous)
    {
        std::string error;
        server_ = x11drv::PrivateServer::Start(error);
        ASSERT_TRUE(server_) << error;
        if (synchronous)
            setenv("WP_X11_SYNC", "1", 1);
        driver_ = x11drv::Driver::Open(server_->Name().c_str(), error);
        unsetenv("WP_X11_SYNC");
        ASSERT_TRUE(driver_) << error;
        other_ = XOpenDisplay(server_->Name().c_str());
        ASSERT_TRUE(other_);
        driver_->Create(kWindow, screen::WindowRole::Frame, {10, 10, 100, 80}, 0);
        driver_->RoundTrip();
    }
    void TearDown() override
    {
        driver_.reset();
        if (other_)
            XCloseDisplay(other_);
    }
    // Another client destroys the driver's window: the driver's next requests on it fail.
    void TakeTheWindowAway()
    {
        XDestroyWindow(other_, driver_->XWindowOf(kWindow));
        XSync(other_, False);
    }

    std::unique_ptr<x11drv::PrivateServer> server_;
    std::unique_ptr<x11drv::Driver> driver_;
    Display *other_ = nullptr;
};

TEST_F(XErrors, AnUnexpectedErrorIsReportedOnceWithItsCodesAndAnExpectedOneNotAtAll)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    testing::internal::CaptureStderr();
    // The window is not mapped: the server refuses it the keyboard (BadMatch), as it does when
    // a window manager unmaps a window just before.
    driver_->Clicked(kWindow, CurrentTime);
    driver_->RoundTrip();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    TakeTheWindowAway();
    testing::internal::CaptureStderr();
    driver_->Move(kWindow, 20, 20);
    driver_->SetSize(kWindow, {50, 50}); // the same request and error again
    driver_->SetTitle(kWindow, "Gone");
    driver_->RoundTrip();
    std::string err = testing::internal::GetCapturedStderr();
    const std::string configure = "X error " + std::to_string(BadWindow) +
                                  " (BadWindow (invalid Window parameter)) from request " +
                                  std::to_string(kConfigureWindow) + " (X_ConfigureWindow)";
    const std::string property = "X error " + std::to_string(BadWindow) +
                                 " (BadWindow (invalid Window parameter)) from request " +
                                 std::to_string(kChangeProperty) + " (X_ChangeProperty)";
    EXPECT_NE(err.find(configure), std::string::npos) << err;
    EXPECT_EQ(err.find(configure), err.rfind(configure)) << "reported twice:\n" << err;
    EXPECT_NE(err.find(property), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

TEST_F(XErrors, ASynchronousConnectionReportsAnErrorFromTheCallThatMadeIt)
{
    ASSERT_NO_FATAL_FAILURE(Open(true));
    TakeTheWindowAway();
    testing::internal::CaptureStderr();
    driver_->ShapeTo(kWindow, {{0, 0, 10, 10}}); // no round trip after it
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("X error " + std::to_string(BadWindow)), std::string::npos) << err;
}

} // namespace
