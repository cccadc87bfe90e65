/*
 * Keeps the one registered display driver and hands it the window system's notices. Each is a
 * direct call on the driver, dropped when none is registered.
 */
#include "win/display_driver.h"

#include "win/driver_notices.h"

namespace win {
namespace {

// Borrowed, not owned: it must be replaced or cleared before the driver is destroyed.
host::DisplayDriver *g_driver = nullptr;

} // namespace

void host::SetDisplayDriver(DisplayDriver *driver) { g_driver = driver; }

host::DisplayDriver *host::QueryDisplayDriver() { return g_driver; }

void NoticeCreated(HWND hwnd)
{
    if (g_driver)
        g_driver->WindowCreated(hwnd);
}

void NoticeDestroyed(HWND hwnd)
{
    if (g_driver)
        g_driver->WindowDestroyed(hwnd);
}

void NoticePlaced(HWND hwnd)
{
    if (g_driver)
        g_driver->WindowPlaced(hwnd);
}

void NoticeZOrder(HWND parent)
{
    if (g_driver)
        g_driver->ZOrderChanged(parent);
}

void NoticeActivation(HWND active, HWND focus)
{
    if (g_driver)
        g_driver->ActivationChanged(active, focus);
}

void NoticeLook(HWND hwnd)
{
    if (g_driver)
        g_driver->LookChanged(hwnd);
}

} // namespace win
