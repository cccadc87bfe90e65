/*
 * Plays the user of the tests' screen: it turns calls such as a click or a key press into the
 * events a window system would report and hands them to the screen at once. The pointer's
 * position, the window a held button went down in and the clock carry over from call to call, so
 * events must be made in the order a hand would make them. WindowAt() picks the window an event is
 * for, At() fills the event in from the shared state, and Settle() then brings the display up to
 * date before control returns.
 */
#include "headless_session.h"

namespace wpt {

HeadlessSession::HeadlessSession()
{
    auto owned = std::make_unique<headless::Backend>();
    // The screen takes ownership on the next line, so the plain pointer is taken first; it is good
    // only while `screen` lives.
    backend = owned.get();
    screen = std::make_unique<screen::Screen>(std::move(owned));
}

HeadlessSession::~HeadlessSession()
{
    // The windows go while the screen and its backend still exist; the reset below takes both
    // away.
    for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
        WinDestroyWindow(hwnd);
    screen.reset();
}

std::optional<screen::DisplayItem>
HeadlessSession::FindItem(HWND topLevel,
                          const std::function<bool(const screen::DisplayItem &)> &match)
{
    Settle();
    // The first match in display list order is returned as a copy, so it outlives later changes to
    // the list.
    for (const screen::DisplayItem &item : screen->DisplayList(topLevel))
        if (match(item))
            return item;
    return std::nullopt;
}

screen::Point HeadlessSession::ScreenPoint(HWND topLevel, const screen::DisplayItem &item) const
{
    return backend->ToScreen(topLevel,
                             {item.rect.x + item.rect.cx / 2, item.rect.y + item.rect.cy / 2});
}

HWND HeadlessSession::WindowAt(screen::Point point) const
{
    // Stacking runs from the top down, so the first window that holds the point is the one seen
    // there; windows without a place are passed over.
    for (HWND hwnd : backend->Stacking())
        if (auto placed = backend->Placed(hwnd); placed && placed->Contains(point.x, point.y))
            return hwnd;
    return 0;
}

screen::PointerEvent HeadlessSession::At(screen::PointerEvent::Type type, HWND window) const
{
    screen::PointerEvent event;
    event.type = type;
    event.window = window;
    // Window coordinates are the pointer less the window's origin: a pointer at 110,60 over a
    // window at 100,50 gives 10,10. With no window, both pairs are the same.
    screen::Point origin = window ? backend->ToScreen(window, {0, 0}) : screen::Point{};
    event.x = pointer_.x - origin.x;
    event.y = pointer_.y - origin.y;
    event.screenX = pointer_.x;
    event.screenY = pointer_.y;
    event.time = clock_;
    return event;
}

void HeadlessSession::MoveTo(screen::Point point)
{
    pointer_ = point;
    ++clock_;
    // As a window system reports motion: to the window a held button went down in, else to the
    // window under the pointer.
    if (HWND window = pressedIn_ ? pressedIn_ : WindowAt(pointer_)) {
        screen::PointerEvent motion = At(screen::PointerEvent::Type::Motion, window);
        motion.button = 0;
        screen->Pointer(motion);
        Settle();
    }
}

void HeadlessSession::Button(unsigned button, bool down, unsigned long delayMs)
{
    // The extra one moves the clock on even without a delay. From 1000, a click with delay 50
    // moves at 1001, presses at 1052 and releases at 1053.
    clock_ += delayMs + 1;
    HWND window = pressedIn_ ? pressedIn_ : WindowAt(pointer_);
    screen::PointerEvent event =
        At(down ? screen::PointerEvent::Type::Press : screen::PointerEvent::Type::Release, window);
    event.button = button;
    // Changed only after the target is chosen, so a release still goes to the window of its press.
    pressedIn_ = down ? window : 0;
    screen->Pointer(event);
    Settle();
}

void HeadlessSession::Click(screen::Point point, unsigned button, unsigned long delayMs)
{
    MoveTo(point);
    Button(button, true, delayMs);
    Button(button, false);
}

void HeadlessSession::Wheel(int steps)
{
    ++clock_;
    // Unlike motion and buttons, the wheel goes to the window under the pointer even while a
    // button is held.
    screen::PointerEvent event = At(screen::PointerEvent::Type::Wheel, WindowAt(pointer_));
    event.button = 0;
    event.wheel = steps;
    screen->Pointer(event);
    Settle();
}

void HeadlessSession::Key(LONG vkey, bool down, unsigned code)
{
    ++clock_;
    // The third field marks a repeat and is false here; tests that need repeats call the screen's
    // Key themselves.
    screen->Key({vkey, down, false, code, {}});
    Settle();
}

void HeadlessSession::Press(LONG vkey)
{
    Key(vkey, true);
    Key(vkey, false);
}

void HeadlessSession::Type(const std::string &utf8)
{
    constexpr unsigned kTypingKey = 38; // a key of letters, whichever
    // The whole text comes with one press, and the release carries none.
    screen->Key({0, true, false, kTypingKey, utf8});
    screen->Key({0, false, false, kTypingKey, {}});
    Settle();
}

} // namespace wpt
