/*
 * Makes the frame with WinCreateStdWindow and records a failure, without stopping the test, on a
 * zero handle.
 */
#include "container_frame.h"

#include <gtest/gtest.h>

namespace wpt {

HWND ContainerFrame(const char *title, ULONG flags)
{
    HWND client = 0;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, title, 0, 0, 0, &client);
    EXPECT_NE(frame, 0u) << title;
    return frame;
}

} // namespace wpt
