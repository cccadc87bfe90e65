/*
 * Opens a session with a screen session on top of it, and ends both after the test. The screen
 * session is made from the session, so it goes first in Open and in TearDown.
 */
#include "session_fixture.h"

#include <signal.h>

#include <filesystem>

#include "shell/shell_host.h"
#include "win/win_host.h"

namespace wpt {

void SessionFixture::RegisterClassLibrary()
{
    const std::string module = Dir() + "/wptessik.so";
    std::filesystem::copy_file(WPTESSIK_MODULE, module);
    Outcome registered = Run({"register", "WPTessik", module});
    ASSERT_EQ(registered.exitCode, 0) << registered.err;
}

void SessionFixture::Open(const desktop::SessionOptions &options)
{
    screen_.reset();
    session_.reset();
    std::string error;
    session_ = desktop::Session::Open(options, error);
    ASSERT_TRUE(session_) << error;
    screen_ = std::make_unique<desktop::screen::ScreenSession>(*session_);
    ASSERT_TRUE(screen_->OpenDesktop(error)) << error;
}

void SessionFixture::TearDown()
{
    // A pid of 0 is skipped, as kill would send the signal to the test's own process group.
    for (HWND frame : win::host::QueryChildren(HWND_DESKTOP))
        if (pid_t pid = shell::ProcessOfView(frame))
            kill(pid, SIGTERM);
    screen_.reset();
    session_.reset();
}

} // namespace wpt
