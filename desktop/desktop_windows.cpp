#include "desktop_windows.h"

#include "win/win.h"
#include "win/win_host.h"

namespace desktop
{

const char *const kDesktopFolder = "Desktop";

HWND DesktopWindows::OpenFolder(const std::string &folder)
{
    if (folder != kDesktopFolder && !IsOpen(kDesktopFolder) && !OpenFolder(kDesktopFolder))
        return 0;
    HWND frame = IsOpen(folder) ? frames_[folder] : 0;
    if (!frame) {
        ULONG flags = FCF_STANDARD;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, folder.c_str(),
                                   0, 0, 0, nullptr);
        if (!frame)
            return 0;
        frames_[folder] = frame;
    }
    if (folder == kDesktopFolder) {
        WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
        win::host::SetBottomWindow(frame);
    }
    WinSetActiveWindow(HWND_DESKTOP, frame);
    return frame;
}

std::optional<std::string> DesktopWindows::FolderOf(HWND frame) const
{
    for (const auto &[folder, hwnd] : frames_)
        if (hwnd == frame && WinIsWindow(0, frame))
            return folder;
    return std::nullopt;
}

bool DesktopWindows::IsOpen(const std::string &folder) const
{
    auto it = frames_.find(folder);
    return it != frames_.end() && WinIsWindow(0, it->second);
}

void DesktopWindows::Close(const std::string &folder)
{
    if (IsOpen(folder))
        WinDestroyWindow(frames_[folder]);
    frames_.erase(folder);
}

void DesktopWindows::CloseAll()
{
    for (const auto &[folder, frame] : frames_)
        if (WinIsWindow(0, frame))
            WinDestroyWindow(frame);
    frames_.clear();
}

} // namespace desktop
