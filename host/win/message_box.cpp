// Message boxes: a few lines for the user to read and a button or two to answer with. The window
// system sends its messages and never waits for input, so a box does not wait either: it is
// shown, its caller goes on, and it stays until the user answers; the answer is handed to the
// caller's function once the box is gone.
#include "win/message_box.h"

#include <map>
#include <utility>

#include "win/activation.h"
#include "win/driver_notices.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

constexpr USHORT kTextId = 100;

struct Button {
    USHORT id;
    const char *text;
};

struct Box {
    std::vector<USHORT> buttons; // identifiers, in their order
    USHORT defaultId = 0;        // the button Enter presses at first
    USHORT cancel = 0;           // what closing the box answers
    std::function<void(ULONG)> answered;
};

std::map<HWND, Box> &Boxes()
{
    static std::map<HWND, Box> boxes;
    return boxes;
}

// The buttons of a style, and the one that closing the box stands for: the one that says no.
std::vector<Button> ButtonsOf(ULONG style)
{
    switch (style & 0x000F) {
    case MB_OK:
        return {{MBID_OK, "OK"}};
    case MB_OKCANCEL:
        return {{MBID_OK, "OK"}, {MBID_CANCEL, "Cancel"}};
    case MB_YESNO:
        return {{MBID_YES, "Yes"}, {MBID_NO, "No"}};
    default:
        return {};
    }
}

// The box goes, and only then is its answer told: what the caller does with it may show
// another box, or close the window this one was about.
void Answer(HWND hwnd, USHORT id)
{
    auto it = Boxes().find(hwnd);
    std::function<void(ULONG)> answered =
        it != Boxes().end() ? std::move(it->second.answered) : std::function<void(ULONG)>();
    DestroyWindow(hwnd);
    if (answered)
        answered(id);
}

} // namespace

MRESULT MessageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_COMMAND: // one of its buttons
        Answer(hwnd, SHORT1FROMMP(mp1));
        return 0;
    case WM_CLOSE: // Escape, or its close control
        if (auto it = Boxes().find(hwnd); it != Boxes().end()) {
            Answer(hwnd, it->second.cancel);
            return 0;
        }
        break;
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
    for (const auto &[box, state] : Boxes())
        if (const Window *window = Get(box); window && window->owner == owner)
            owned.push_back(box);
    return owned;
}

HWND host::MessageBox(HWND owner, const std::string &caption, const std::string &text, ULONG style,
                      std::function<void(ULONG)> answered)
{
    std::vector<Button> buttons = ButtonsOf(style);
    std::size_t defaultButton = (style & MB_DEFBUTTON2) ? 1 : 0;
    if (owner == HWND_DESKTOP || (owner && !Get(owner)) || defaultButton >= buttons.size())
        return 0;
    FRAMECDATA data = {sizeof(FRAMECDATA), FCF_TITLEBAR, 0, 0};
    // Made hidden and shown whole: the screen never sees a box without its text.
    HWND box = CreateWindow(
        {.className = WC_FRAME, .text = caption.c_str(), .owner = owner, .ctlData = &data});
    if (!box)
        return 0;
    Get(box)->proc = MessageBoxProc;
    Box &state = Boxes()[box];
    state.cancel = buttons.back().id;
    state.defaultId = buttons[defaultButton].id;
    HWND focus = 0;
    bool made = true;
    for (std::size_t i = 0; i < buttons.size() && made; ++i) {
        HWND button = CreateWindow({.parent = box,
                                    .className = WC_BUTTON,
                                    .text = buttons[i].text,
                                    .style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                    .owner = box,
                                    .id = buttons[i].id});
        state.buttons.push_back(buttons[i].id);
        made = button != 0;
        if (i == defaultButton)
            focus = button;
    }
    HWND shown = CreateWindow({.parent = box,
                               .className = WC_STATIC,
                               .text = text.c_str(),
                               .style = WS_VISIBLE | SS_TEXT,
                               .owner = box,
                               .id = kTextId});
    if (!made || !shown) {
        DestroyWindow(box);
        return 0;
    }
    // Only now: a box that could not be made answers nothing.
    state.answered = std::move(answered);
    Get(box)->style |= WS_VISIBLE;
    NoticePlaced(box);
    // It takes the keyboard: Enter presses its default button.
    Focus(focus);
    return box;
}

std::optional<host::MessageBoxInfo> host::QueryMessageBox(HWND hwnd)
{
    auto it = Boxes().find(hwnd);
    if (it == Boxes().end() || !Get(hwnd))
        return std::nullopt;
    MessageBoxInfo info{ChildFromId(hwnd, kTextId), ChildFromId(hwnd, it->second.defaultId), {}};
    for (USHORT id : it->second.buttons)
        info.buttons.push_back(ChildFromId(hwnd, id));
    return info;
}

} // namespace win
