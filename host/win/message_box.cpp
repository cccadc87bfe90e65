// Message boxes: a few lines for the user to read and an OK button to dismiss them with. The
// window system sends its messages and never waits for input, so a box does not wait either: it
// is shown, its caller goes on, and it stays until the user dismisses it.
#include "win/message_box.h"

#include <set>

#include "win/activation.h"
#include "win/driver_notices.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

constexpr USHORT kTextId = 100;

std::set<HWND> &Boxes()
{
    static std::set<HWND> boxes;
    return boxes;
}

} // namespace

MRESULT MessageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_COMMAND: // its OK button: the user has read it
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        Boxes().erase(hwnd);
        // The keyboard goes back to the window the box was about.
        if (ActiveWindow() == hwnd)
            if (const Window *box = Get(hwnd); box && box->owner)
                Activate(box->owner);
        break;
    default:
        break;
    }
    return FrameProc(hwnd, msg, mp1, mp2);
}

std::vector<HWND> MessageBoxesOf(HWND owner)
{
    std::vector<HWND> owned;
    for (HWND box : Boxes())
        if (const Window *window = Get(box); window && window->owner == owner)
            owned.push_back(box);
    return owned;
}

HWND host::MessageBox(HWND owner, const std::string &caption, const std::string &text)
{
    if (owner == HWND_DESKTOP || (owner && !Get(owner)))
        return 0;
    FRAMECDATA data = {sizeof(FRAMECDATA), FCF_TITLEBAR, 0, 0};
    // Made hidden and shown whole: the screen never sees a box without its text.
    HWND box = CreateWindow(
        {.className = WC_FRAME, .text = caption.c_str(), .owner = owner, .ctlData = &data});
    if (!box)
        return 0;
    Get(box)->proc = MessageBoxProc;
    Boxes().insert(box);
    HWND button = CreateWindow({.parent = box,
                                .className = WC_BUTTON,
                                .text = "OK",
                                .style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                .owner = box,
                                .id = DID_OK});
    HWND shown = CreateWindow({.parent = box,
                               .className = WC_STATIC,
                               .text = text.c_str(),
                               .style = WS_VISIBLE | SS_TEXT,
                               .owner = box,
                               .id = kTextId});
    if (!button || !shown) {
        DestroyWindow(box);
        return 0;
    }
    Get(box)->style |= WS_VISIBLE;
    NoticePlaced(box);
    // It takes the keyboard: Enter presses its button.
    Focus(button);
    return box;
}

std::optional<host::MessageBoxInfo> host::QueryMessageBox(HWND hwnd)
{
    if (!Boxes().contains(hwnd) || !Get(hwnd))
        return std::nullopt;
    return MessageBoxInfo{ChildFromId(hwnd, kTextId), ChildFromId(hwnd, DID_OK)};
}

} // namespace win
