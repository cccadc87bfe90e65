// The button class: check boxes keep a check state; an automatic check box toggles it when
// clicked, and every check box tells its owner about the click. A push button is a command: its
// owner hears of a click as of a menu pick, by WM_COMMAND.
#include "win/default_procedures.h"
#include "win/driver_notices.h"
#include "win/messages.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

struct ButtonState : ControlState {
    USHORT check = 0;
};

ULONG ButtonKind(const Window &window) { return window.style & 0x000F; }

} // namespace

MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        Get(hwnd)->control = std::make_unique<ButtonState>();
        return 0;
    }
    ButtonState *state = ControlOf<ButtonState>(hwnd);
    if (!state)
        return DefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case BM_QUERYCHECK:
        return MRFROMSHORT(state->check);
    case BM_SETCHECK: {
        USHORT previous = state->check;
        state->check = SHORT1FROMMP(mp1);
        NoticeLook(hwnd);
        return MRFROMSHORT(previous);
    }
    default:
        return DefWindowProc(hwnd, msg, mp1, mp2);
    }
}

bool host::Click(HWND hwnd)
{
    Window *window = Get(hwnd);
    ButtonState *state = ControlOf<ButtonState>(hwnd);
    if (!state || (window->style & WS_DISABLED))
        return false;
    ULONG kind = ButtonKind(*window);
    if (kind == BS_PUSHBUTTON) {
        if (window->owner)
            Deliver(window->owner, WM_COMMAND, MPFROMSHORT(window->id),
                    MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        return true;
    }
    if (kind != BS_AUTOCHECKBOX && kind != BS_CHECKBOX)
        return false;
    if (kind == BS_AUTOCHECKBOX) {
        state->check = state->check == 0 ? 1 : 0;
        NoticeLook(hwnd);
    }
    NotifyOwner(hwnd, BN_CLICKED, MPFROMHWND(hwnd));
    return true;
}

std::optional<USHORT> host::QueryCheckState(HWND hwndButton)
{
    const ButtonState *state = ControlOf<ButtonState>(hwndButton);
    return state ? std::optional<USHORT>(state->check) : std::nullopt;
}

} // namespace win
