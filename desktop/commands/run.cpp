// run: the desktop on the X display, for the person at the screen. The desktop window shows the
// folders; what the user does in the windows reaches them through the screen, and the
// desktop acts on it until the desktop window is closed or SIGINT, SIGTERM or SIGHUP asks it to
// end.
#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/printable_text.h"
#include "commands/commands.h"
#include "outcome.h"
#include "run_claim.h"
#include "screen/loaded_screen.h"
#include "screen/screen_session.h"
#include "screen/stop_signals.h"

namespace desktop {
namespace {

// Sleeps until the display has input or something of its own to do, a program has ended,
// another process has written to the desktop or a stop is asked for.
bool WaitForWork(const screen::LoadedScreen &display, const screen::StopSignals &stop,
                 const screen::ScreenSession &screen, std::string &error)
{
    std::vector<pollfd> fds{{display.EventFd(), POLLIN, 0}, {stop.Descriptor(), POLLIN, 0}};
    for (int fd : screen.Descriptors())
        fds.push_back({fd, POLLIN, 0});
    while (poll(fds.data(), fds.size(), display.WaitLimitMs()) < 0)
        if (errno != EINTR) {
            error = std::string("cannot wait for input: ") + std::strerror(errno);
            return false;
        }
    if (fds[0].revents & (POLLERR | POLLHUP)) {
        error = "the connection to the X display was lost";
        return false;
    }
    return true;
}

// The notebooks close and save their objects, and where the folder windows are is stored; each
// object whose changes were not saved, then or earlier in the session, and each folder whose
// window's place was not, is named, and fails the run.
int EndScreen(screen::ScreenSession &screen, int status)
{
    for (const std::string &title : screen.CloseNotebooks())
        status = Failure("not saved: the changes to " + text::Quoted(title));
    for (const std::string &folder : screen.StorePlaces())
        status = Failure("not saved: where the window of " + text::Quoted(folder) + " was");
    return status;
}

int RunOnScreen(Session &session, const ParsedCommand &)
{
    const char *displayName = std::getenv("DISPLAY");
    if (!displayName || !*displayName)
        return Failure("no X display to run on: DISPLAY is not set");
    std::string error;
    auto claim = RunClaim::Take(session.Options().directory, error);
    if (!claim)
        return Failure(error);
    auto display = screen::LoadedScreen::OnDisplay(displayName, error);
    if (!display)
        return Failure(error);
    auto stop = screen::StopSignals::Install(error);
    if (!stop)
        return Failure(error);
    // Goes before the display: its windows close while the display still shows them.
    screen::ScreenSession screen(session);
    if (!screen.OpenDesktop(error))
        return Failure(error);
    display->ProcessEvents();
    while (screen.DesktopOpen() && !stop->Asked()) {
        if (!WaitForWork(*display, *stop, screen, error))
            return EndScreen(screen, Failure(error));
        // What the input and the world changed is shown, and settled in turn, until neither
        // has more to do.
        do
            display->ProcessEvents();
        while (!display->ConnectionLost() && screen.Settle());
        if (display->ConnectionLost())
            return EndScreen(screen, Failure("the connection to the X display was lost"));
    }
    return EndScreen(screen, kExitOk);
}

} // namespace

const Command &RunCommand()
{
    static const Command command{
        .syntax = {.name = "run",
                   .summary = "Shows the desktop on the X display for a person to use.",
                   .details =
                       "The desktop window on $DISPLAY shows the folders and the objects of "
                       "\"Desktop\"; a double-click (or Enter) on a folder opens its window, on "
                       "an object opens it as the shell does: in its default view, which for a "
                       "program object is running its program. The right mouse button (or "
                       "Shift+F10, or the Menu key) on an object offers Open > Settings and Open > "
                       "Program (a submenu also opens when the pointer rests on its item), "
                       "Rename, Copy (a new object with its settings, titled \"Clock (2)\" and "
                       "on) and Delete; on a folder Open and Delete (only an empty folder is "
                       "deleted); on the empty space of a window (or with nothing selected) New "
                       "program and New folder, which appear selected (a new object with its "
                       "title ready to be typed over). Delete, and the Delete "
                       "key, ask first: Enter or Yes deletes, Escape or No keeps it; its open "
                       "windows close. F2 on a selected object, or Rename in its menu, edits its "
                       "title in place: Enter or a click elsewhere keeps it, Escape drops it. The "
                       "title, program, parameters and working directory on the settings "
                       "notebook's General and Program pages are typed into and saved when it "
                       "closes. Both are checked as rename and set check them; a refusal is said "
                       "in a message box, and the notebook stays open with what was typed. Every "
                       "change is made as the commands make it, under the desktop's write lock, "
                       "which the screen waits for a second at most. An icon dragged into "
                       "another folder's window, or onto a folder's icon, moves there; dropped "
                       "elsewhere in its own window, it stays where it was put (Escape cancels a "
                       "drag). Keys "
                       "held on the keyboard count, so holding the folder-closing key during the "
                       "double-click closes the folder window.\n\n"
                       "A folder window opens beside the icon it came from, then where it was "
                       "left when it last closed, also in a later run; the folder windows open "
                       "when run ended open again, stacked as they were.\n\n"
                       "Programs start in the background; while one runs, its object's icon looks "
                       "in use. What fails (a program that cannot start, a change that cannot be "
                       "saved) is said in a message box, which Enter, Escape or its OK button "
                       "dismisses, and on standard error; a folder window closes for the "
                       "folder-closing key only when the open succeeds. The settings notebook is "
                       "live; closing it saves what was "
                       "changed in it, over what other wpdesk processes stored meanwhile. Every "
                       "open reads the object afresh, so a change made by a one-shot command "
                       "while run is up counts at the next open.\n\n"
                       "run ends when the desktop window is closed, or at SIGINT (Ctrl-C), "
                       "SIGTERM or SIGHUP (its terminal closed): the windows close and the "
                       "objects are saved. A change that cannot be saved (the desktop stayed "
                       "busy past --wait, the object was deleted meanwhile) is named, as in "
                       "\"not saved: the changes to \"Clock\"\" or \"not saved: where the window "
                       "of \"Letters\" was\", and run then ends with exit code 1. Without a "
                       "display it ends at once with exit code 1. One run shows a desktop at a "
                       "time: a second one on the same desktop names the process that shows it "
                       "and ends with exit code 1."},
        .run = RunOnScreen};
    return command;
}

} // namespace desktop
