// The first window of a program on the screen: opens the screen on $DISPLAY, makes a
// folder window with a few records and returns once its X window can be seen. With --nothing it
// returns at once: the floor, a process that loads the same libraries and does nothing.

#include <cstdio>
#include <cstring>
#include <string>

#include "screen/screen.h"
#include "win/win.h"
#include "win/win_host.h"
#include "x11drv/x11_driver.h"

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--nothing") == 0)
        return 0;
    std::string error;
    auto backend = x11drv::Driver::Open(nullptr, error);
    if (!backend) {
        std::fprintf(stderr, "x11_first_window: %s\n", error.c_str());
        return 1;
    }
    screen::Screen screen(std::move(backend));
    WinInitialize(0);
    ULONG flags = FCF_STANDARD;
    HWND client = 0;
    WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Desktop", 0, 0, 0, &client);
    win::host::SetContainerRecords(client, {{1, "Tessik", "program"}, {2, "Letters", "folder"}});
    screen.ProcessEvents();
    return 0;
}
