// What the tests of a screen session in this process share: a desktop with the class library
// registered, and the programs its objects started stopped when the test ends.
#pragma once

#include "desktop_fixture.h"

namespace wpt {

class SessionFixture : public DesktopTest {
  protected:
    // This process is no wpdesk, which finds the library it comes with beside itself: the
    // desktop gets a copy of its own (a build folder's path would stand for wpdesk's).
    void RegisterClassLibrary();
    // The programs the test started are not the test's to leave running.
    static void StopPrograms();
};

} // namespace wpt
