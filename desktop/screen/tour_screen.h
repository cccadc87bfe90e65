// The tour on a screen: its windows shown on the X display while it runs, with a pause after
// each command for the person watching; or, for pictures, on a screen in memory (so that the
// pictures show the tour's windows alone, the same on every machine, with no X server), with a
// picture of the screen written at each step that asks for one.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "screen/loaded_screen.h"
#include "session.h"

namespace desktop::screen {

class TourScreen {
  public:
    // With `pictures`: a screen in memory and that directory made for the pictures; nothing,
    // with `error` set, when the directory cannot be made or the screen module cannot be
    // loaded. Without: the display of $DISPLAY, or nothing (and no error) when there is none;
    // `error` then says why when $DISPLAY names one that cannot be opened or the screen module
    // cannot be loaded. The session's folder windows show their contents from now on.
    static std::unique_ptr<TourScreen> Open(Session &session,
                                            const std::optional<std::filesystem::path> &pictures,
                                            std::string &error);
    ~TourScreen();
    TourScreen(const TourScreen &) = delete;
    TourScreen &operator=(const TourScreen &) = delete;

    // After a command: the screen shows what the session's windows are now, and the person
    // watching has a moment to see it.
    void Show();
    // Writes the screen as it is now to DIR/N-NAME.png; the file written, or nothing with
    // `error` set. Nothing and no error when no pictures are taken.
    std::optional<std::filesystem::path> Picture(const std::string &name, std::string &error);

  private:
    TourScreen(Session &session) : session_(session) {}

    Session &session_;
    std::unique_ptr<LoadedScreen> screen_;
    std::optional<std::filesystem::path> pictures_;
    int taken_ = 0;
};

} // namespace desktop::screen
