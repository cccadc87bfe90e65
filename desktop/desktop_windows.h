// The desktop's own windows: the desktop window, which shows the "Desktop" folder and always lies
// below every other window, and a folder window for each other folder that is open. Each is a
// frame titled with the folder's name whose client is a container.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/types.h"

namespace desktop
{

class DesktopWindows
{
  public:
    DesktopWindows() = default;
    DesktopWindows(const DesktopWindows &) = delete;
    DesktopWindows &operator=(const DesktopWindows &) = delete;
    ~DesktopWindows() { CloseAll(); }

    // The folder's window, made when it is not open, and made active as a user who works in it
    // makes it: a folder window comes to the top; the desktop window stays at the bottom. 0 when
    // the window cannot be made.
    HWND OpenFolder(const std::string &folder);
    // The folder shown in a window of the desktop's, if it is one.
    std::optional<std::string> FolderOf(HWND frame) const;
    bool IsOpen(const std::string &folder) const;
    // Closes the folder's window, if it is open: the folder is gone.
    void Close(const std::string &folder);
    void CloseAll();

  private:
    std::map<std::string, HWND> frames_;
};

extern const char *const kDesktopFolder;

} // namespace desktop
