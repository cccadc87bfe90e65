// The screen module's side of its table: the screen layer over the X11 backend or over one in
// memory, built into wpdesk-screen.so with both backends and nothing of the rest of wpdesk.
#include "screen/screen_module.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "headless/headless_backend.h"
#include "screen/screen.h"
#include "x11drv/x11_driver.h"

struct WpdeskScreen {
    std::unique_ptr<screen::Screen> screen;
    const headless::Backend *inMemory = nullptr; // the screen's backend, when it is in memory
};

namespace {

void Tell(const std::string &reason, PSZ error, ULONG cbError)
{
    if (error && cbError)
        std::snprintf(error, cbError, "%s", reason.c_str());
}

// Nothing is thrown back into wpdesk: a screen that cannot be made is a result.
WpdeskScreen *OpenDisplay(PCSZ displayName, PSZ error, ULONG cbError)
{
    try {
        std::string reason;
        auto driver = x11drv::Driver::Open(displayName, reason);
        if (!driver) {
            Tell(reason, error, cbError);
            return nullptr;
        }
        return new WpdeskScreen{std::make_unique<screen::Screen>(std::move(driver))};
    } catch (const std::bad_alloc &) {
        Tell("out of memory for the screen", error, cbError);
        return nullptr;
    }
}

WpdeskScreen *OpenInMemory()
{
    try {
        auto backend = std::make_unique<headless::Backend>();
        const headless::Backend *inMemory = backend.get();
        return new WpdeskScreen{std::make_unique<screen::Screen>(std::move(backend)), inMemory};
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void Close(WpdeskScreen *screen)
{
    delete screen;
}

int EventFd(const WpdeskScreen *screen)
{
    return screen->screen->EventFd();
}

void ProcessEvents(WpdeskScreen *screen)
{
    screen->screen->ProcessEvents();
}

int WaitLimitMs(const WpdeskScreen *screen)
{
    auto limit = screen->screen->WaitLimit();
    return limit ? static_cast<int>(std::min<long long>(limit->count(), INT_MAX)) : -1;
}

BOOL ConnectionLost(const WpdeskScreen *screen)
{
    return screen->screen->ConnectionLost();
}

BOOL WriteScreen(const WpdeskScreen *screen, PCSZ png, PSZ error, ULONG cbError)
{
    std::string reason = "only a screen in memory can be pictured";
    if (screen->inMemory && screen->inMemory->WriteScreen(png, reason))
        return TRUE;
    Tell(reason, error, cbError);
    return FALSE;
}

constexpr WpdeskScreenTable kTable{
    .version = WPDESK_SCREEN_VERSION,
    .OpenDisplay = OpenDisplay,
    .OpenInMemory = OpenInMemory,
    .Close = Close,
    .EventFd = EventFd,
    .ProcessEvents = ProcessEvents,
    .WaitLimitMs = WaitLimitMs,
    .ConnectionLost = ConnectionLost,
    .WriteScreen = WriteScreen,
};

} // namespace

const WpdeskScreenTable *WpdeskScreenModule(void)
{
    return &kTable;
}
