// What the tests of a screen session in this process share: a desktop with the class library
// registered, the session and its screen session, and the programs its objects started stopped
// when the test ends.
#pragma once

#include <memory>

#include "desktop_fixture.h"
#include "screen/screen_session.h"
#include "session.h"

namespace wpt {

class SessionFixture : public DesktopTest {
  protected:
    // This process is no wpdesk, which finds the library it comes with beside itself: the
    // desktop gets a copy of its own (a build folder's path would stand for wpdesk's).
    void RegisterClassLibrary();
    // The session, and the screen session on it with the desktop window open, afresh.
    void Open(const desktop::SessionOptions &options);
    // The programs the test started are not the test's to leave running; the sessions end.
    void TearDown() override;

    std::unique_ptr<desktop::Session> session_;
    std::unique_ptr<desktop::screen::ScreenSession> screen_;
};

} // namespace wpt
