// The screen, from the screen module (screen_module.h): loaded through the host's module
// services and their checks the first time a command shows windows, from beside wpdesk. A
// command that shows none never loads X, cairo or pango.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/types.h"

struct WpdeskScreen;
struct WpdeskScreenTable;

namespace desktop::screen {

class LoadedScreen {
  public:
    // A screen on the X display `displayName`; nothing, with `error` saying why, when the module
    // cannot be loaded or the display cannot be opened.
    static std::unique_ptr<LoadedScreen> OnDisplay(const char *displayName, std::string &error);
    // A screen in memory, for pictures; nothing, with `error` saying why, when the module cannot
    // be loaded.
    static std::unique_ptr<LoadedScreen> InMemory(std::string &error);
    // Puts every window away. The module stays loaded: the libraries it brought may not be
    // unloaded safely, and a process shows at most a screen or two.
    ~LoadedScreen();
    LoadedScreen(const LoadedScreen &) = delete;
    LoadedScreen &operator=(const LoadedScreen &) = delete;

    int EventFd() const;
    void ProcessEvents();
    // Milliseconds to wait for input at most before ProcessEvents is due again; -1: no limit.
    int WaitLimitMs() const;
    bool ConnectionLost() const;
    // The screen in memory as a PNG file.
    bool WriteScreen(const std::filesystem::path &png, std::string &error) const;

  private:
    LoadedScreen(const WpdeskScreenTable &table, WpdeskScreen *screen)
        : table_(table), screen_(screen)
    {
    }

    const WpdeskScreenTable &table_;
    WpdeskScreen *screen_;
};

} // namespace desktop::screen
