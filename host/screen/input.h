// The user's input as every backend hands it to the screen layer: pointer events on a window of
// the model, and virtual keys. A backend translates what its window system sends into these; the
// headless backend's user calls them directly.
#pragma once

#include <string>

#include "base/types.h"

namespace screen {

struct PointerEvent {
    // Wheel: the wheel turned by `wheel` steps over the window, at no button.
    enum class Type { Press, Release, Motion, Wheel };
    Type type = Type::Press;
    // The window of the model whose surface the pointer is on (a top-level window, or a dropped
    // list's pop-up by the list's handle); 0 outside every one of them.
    HWND window = 0;
    int x = 0, y = 0;             // within that window
    int screenX = 0, screenY = 0; // on the screen
    unsigned button = 1;          // 1 the left, 2 the middle, 3 the right button; 0 for a motion
    unsigned long time = 0;       // milliseconds by the backend's clock, for double-clicks
    int wheel = 0;                // steps: towards the user (down the page) positive
};

inline constexpr unsigned kLeftButton = 1;
inline constexpr unsigned kMiddleButton = 2;
inline constexpr unsigned kRightButton = 3;

struct KeyEvent {
    LONG vkey = 0; // the window system's virtual key, 0 for a key it does not name
    bool down = true;
    // A key held down that the keyboard repeats. A press of a key already down is one too.
    bool repeat = false;
    // The physical key, so that two keys of one virtual key (both Shift keys) are told apart;
    // 0: the virtual key is its only key.
    unsigned code = 0;
    // What the press typed, in UTF-8, as the keyboard map (and an input method, where one
    // composes characters) gives it: empty for a key that types nothing or one that only began a
    // composition, several characters when a composition ends.
    std::string text;
};

// A key of the keyboard and whether it is down now, to bring the key state in line.
struct KeyboardKey {
    unsigned code = 0;
    LONG vkey = 0;
    bool down = false;
};

} // namespace screen
