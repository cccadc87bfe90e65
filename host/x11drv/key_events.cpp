// The keyboard of the X server as the screen layer's virtual keys. A key held down repeats as
// further presses (detectable auto-repeat), which the screen layer tells from new ones by the
// key code; without detectable auto-repeat a repeat comes as a release and a press at once.
#include <X11/XKBlib.h>

#include "x11drv/key_map.h"
#include "x11drv/x11_state.h"

namespace x11drv {
namespace {

LONG VirtualKeyOfCode(Display *display, unsigned keycode)
{
    // The symbol without modifiers: Shift+F10 is F10.
    return VirtualKeyOf(XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0));
}

} // namespace

void Driver::Impl::OnKeyPress(XKeyEvent &event, screen::Screen &screen)
{
    // A composed character the input method hands on comes with key code 0: it is typing alone.
    LONG vkey = event.keycode ? VirtualKeyOfCode(display, event.keycode) : 0;
    screen::KeyEvent key{vkey, true, false, event.keycode, TypedText(event)};
    if (event.keycode == 0) {
        if (!key.text.empty())
            screen.Key(key);
        return;
    }
    screen.Key(key);
}

void Driver::Impl::OnKeyRelease(const XKeyEvent &event, screen::Screen &screen)
{
    LONG vkey = VirtualKeyOfCode(display, event.keycode);
    // With detectable auto-repeat such a pair is the user's (or XTest's) quick release and
    // press, and counts as both.
    if (!detectableRepeat && XEventsQueued(display, QueuedAfterReading)) {
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type == KeyPress && next.xkey.keycode == event.keycode &&
            next.xkey.time == event.time) {
            XNextEvent(display, &next);
            screen.Key({vkey, true, true, event.keycode, TypedText(next.xkey)});
            return;
        }
    }
    screen.Key({vkey, false, false, event.keycode, {}});
}

void Driver::Impl::ResyncKeys(screen::Screen &screen)
{
    char keymap[32] = {};
    XQueryKeymap(display, keymap);
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    std::vector<screen::KeyboardKey> keyboard;
    for (int code = minCode; code <= maxCode; ++code) {
        auto keycode = static_cast<unsigned>(code);
        keyboard.push_back({keycode, VirtualKeyOfCode(display, keycode),
                            (keymap[code / 8] & (1 << (code % 8))) != 0});
    }
    screen.ResyncKeys(keyboard);
}

} // namespace x11drv
