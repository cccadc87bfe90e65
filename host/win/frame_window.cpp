/*
 * Gives frame windows their procedure and builds a frame together with its client. CreateStdWindow
 * passes the creation flags in a FRAMECDATA, FrameProc copies them into the window's control state
 * during WM_CREATE, and QueryFrameFlags reads them back from there.
 */
#include "win/frame_window.h"

#include <cstddef>

#include "win/default_procedures.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

struct FrameState : ControlState {
    ULONG createFlags = 0;
};

} // namespace

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE: {
        auto state = std::make_unique<FrameState>();
        const auto *data = static_cast<const FRAMECDATA *>(mp1);
        // cb says how much of the record the caller filled, so the flags are read only when it
        // reaches past them. With 4-byte ULONGs cb must be at least 4 + 4 = 8; otherwise
        // createFlags stays 0.
        if (data && data->cb >= offsetof(FRAMECDATA, flCreateFlags) + sizeof data->flCreateFlags)
            state->createFlags = data->flCreateFlags;
        Get(hwnd)->control = std::move(state);
        return 0;
    }
    case WM_CLOSE:
        // Closing a frame closes its window, as the shell closes a folder window.
        DestroyWindow(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND CreateStdWindow(HWND parent, ULONG style, ULONG createFlags, const char *clientClass,
                     const char *title, ULONG clientStyle, HWND *client)
{
    FRAMECDATA data = {sizeof(FRAMECDATA), createFlags, 0, 0};
    HWND frame = CreateWindow(
        {.parent = parent, .className = WC_FRAME, .text = title, .style = style, .ctlData = &data});
    HWND clientWindow = 0;
    if (frame && clientClass && *clientClass) {
        clientWindow = CreateWindow({.parent = frame,
                                     .className = clientClass,
                                     .style = clientStyle,
                                     .owner = frame,
                                     .id = FID_CLIENT});
        // A frame without the client it was asked for is taken down again, and the caller gets 0
        // for both handles.
        if (!clientWindow) {
            DestroyWindow(frame);
            frame = 0;
        }
    }
    if (client)
        *client = clientWindow;
    return frame;
}

std::optional<ULONG> host::QueryFrameFlags(HWND hwndFrame)
{
    const FrameState *state = ControlOf<FrameState>(hwndFrame);
    return state ? std::optional<ULONG>(state->createFlags) : std::nullopt;
}

} // namespace win
