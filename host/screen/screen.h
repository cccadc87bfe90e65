// The screen: every visible top-level window of the window system shown through a backend,
// painted from the model, and the user's input, as the backend delivers it, turned into what the
// controls do. The window system's bottom window (win::host::SetBottomWindow) is the desktop's:
// it fills the screen and lies below every other window. Host-only (C++); the window system never
// links it. A program that shows its windows keeps one Screen while it runs, over the backend it
// opened.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/backend.h"
#include "screen/display_item.h"
#include "screen/input.h"
#include "win/display_driver.h"

namespace screen {

class Screen final : public win::host::DisplayDriver {
  public:
    // Registers itself with the window system and shows the windows there are.
    explicit Screen(std::unique_ptr<Backend> backend);
    // Unregisters and puts every window away.
    ~Screen() override;
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    Backend &GetBackend() const;

    // The descriptor to wait on for input, -1 when input comes only by calls.
    int EventFd() const;
    // Handles the input that came without waiting for more; then brings the windows in line
    // with the model and repaints what changed. What the window system tells the screen between
    // two calls shows at the next.
    void ProcessEvents();
    // How long the program may wait for input before it calls ProcessEvents again, for what the
    // screen does by itself after a while (a submenu opens under a resting pointer); nothing
    // when it may wait as long as it likes.
    std::optional<std::chrono::milliseconds> WaitLimit() const;
    // The backend's window system went away: nothing shows any more, and the program is to end.
    bool ConnectionLost() const;

    // A picture of a top-level window (or of a dropped list's pop-up) as it is painted now.
    bool WritePicture(HWND topLevel, const std::filesystem::path &png, std::string &error) const;
    // What is painted in a top-level window (or in a dropped list's pop-up, by the list).
    std::vector<DisplayItem> DisplayList(HWND topLevel) const;

    // ---- Input, from the backend ----
    void Pointer(const PointerEvent &event);
    void Key(const KeyEvent &event);
    // The keyboard as it is now, after input went elsewhere for a while.
    void ResyncKeys(const std::vector<KeyboardKey> &keyboard);
    // The window was given another size from outside (the user, a window manager).
    void Resized(HWND hwnd, Size size);
    // The window was moved from outside (a window manager): its top left corner lies at x, y on
    // the screen now.
    void Moved(HWND hwnd, int x, int y);
    // The user closed the window from outside: the frame closes as the platform closes it.
    void CloseRequested(HWND hwnd);
    // A window manager iconified the window, or another client unmapped it: the frame is hidden
    // in the model (and another one active) until the program shows it again, which maps the
    // window again, or until it is mapped again from outside (Restored).
    void Hidden(HWND hwnd);
    void Restored(HWND hwnd);
    // Another client destroyed the window: the frame closes as the platform closes it; a frame
    // that stays open is shown in a new window.
    void DestroyedOutside(HWND hwnd);
    // A window manager gave the window the keyboard: its frame is the active one.
    void Activated(HWND hwnd);

    // win::host::DisplayDriver
    void WindowCreated(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowPlaced(HWND hwnd) override;
    void ZOrderChanged(HWND parent) override;
    void ActivationChanged(HWND active, HWND focus) override;
    void LookChanged(HWND hwnd) override;
    bool HasClipboard() const override { return true; }
    void SetClipboardText(win::host::Selection which, const std::string &utf8) override;
    std::string QueryClipboardText(win::host::Selection which) override;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace screen
