// What the screen layer's tests share: the screen over the headless backend, and a user who
// points, clicks and types on it by calls, on a clock of the test's own. Everything the user does
// happens at once: there is nothing to wait for.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "headless/headless_backend.h"
#include "screen/screen.h"
#include "win/win_host.h"

namespace wpt {

class HeadlessSession {
  public:
    HeadlessSession();
    // Leaves the window system as a fresh process finds it, for runs of many tests in one.
    ~HeadlessSession();

    // The screen shows what the model holds now.
    void Settle() { screen->ProcessEvents(); }
    // Whether `done` holds once the screen shows what the model holds.
    bool Holds(const std::function<bool()> &done)
    {
        Settle();
        return done();
    }

    // The display item of a top-level window that matches, once the screen shows it.
    std::optional<screen::DisplayItem>
    FindItem(HWND topLevel, const std::function<bool(const screen::DisplayItem &)> &match);
    // The centre of an item, on the screen.
    screen::Point ScreenPoint(HWND topLevel, const screen::DisplayItem &item) const;

    // The user. The pointer's moves are told to the window it moves over. A delay is the clock's:
    // the event happens that much later, which is what a double-click is measured with. The pointer
    // goes to the window it is on, or while a button is held to the window where it went down, as
    // on a window system.
    void MoveTo(screen::Point point);
    void Button(unsigned button, bool down, unsigned long delayMs = 0);
    void Click(screen::Point point, unsigned button = 1, unsigned long delayMs = 0);
    // The wheel turned where the pointer is: steps towards the user positive.
    void Wheel(int steps);
    // A key; `code` tells two keys of one virtual key apart (the left and the right Shift).
    void Key(LONG vkey, bool down, unsigned code = 0);
    void Press(LONG vkey);
    // Text typed by keys of no virtual key (what the keyboard map or an input method gives).
    void Type(const std::string &utf8);

    headless::Backend *backend = nullptr; // the screen's
    std::unique_ptr<screen::Screen> screen;

  private:
    screen::PointerEvent At(screen::PointerEvent::Type type, HWND window) const;
    HWND WindowAt(screen::Point point) const;

    screen::Point pointer_ = {0, 0};
    HWND pressedIn_ = 0; // the window a held button went down in
    unsigned long clock_ = 1000;
};

} // namespace wpt
