/*
 * Takes a snapshot of the desktop's open top-level windows and writes it as text or JSON.
 * TopLevelWindows copies title, kind, activity and focus into plain lines, so that two snapshots,
 * one before and one after a command, can be compared by ClosedWindows even though the closed
 * windows can no longer be asked.
 */
#include "windows_view.h"

#include <algorithm>

#include "base/display_width.h"
#include "base/printable_text.h"
#include "shell/shell_host.h"
#include "win/win_host.h"

namespace desktop
{
namespace
{

// Climbs from a window to its ancestor directly below the desktop, or gives 0 when there is no
// window or one on the way cannot be queried.
HWND TopLevelOf(HWND hwnd)
{
    while (hwnd) {
        auto info = win::host::QueryWindowInfo(hwnd);
        if (!info || info->parent == HWND_DESKTOP)
            return info ? hwnd : 0;
        hwnd = info->parent;
    }
    return 0;
}

// The most specific answer comes first: a folder's frame or a running program is recognised by the
// frame itself, and only then does the class of the client window decide.
std::string KindOf(const DesktopWindows &desktop, HWND frame)
{
    if (auto folder = desktop.FolderOf(frame))
        return *folder == kDesktopFolder ? "desktop window, container client"
                                         : "folder window, container client";
    if (pid_t pid = shell::ProcessOfView(frame))
        return "running program (process " + std::to_string(pid) + ")";
    auto client = win::host::QueryWindowInfo(WinWindowFromID(frame, FID_CLIENT));
    if (!client)
        return "window";
    if (client->className == WC_NOTEBOOK)
        return "settings notebook";
    if (client->className == WC_CONTAINER)
        return "window, container client";
    return "window, client " + client->className;
}

} // namespace

std::vector<WindowLine> TopLevelWindows(const DesktopWindows &desktop)
{
    std::vector<WindowLine> windows;
    HWND active = win::host::QueryActive();
    // The focus is often in a child such as the client, so its top-level window is looked up
    // before it is compared with the frames.
    HWND focus = TopLevelOf(win::host::QueryFocusWindow());
    for (HWND frame : win::host::QueryChildren(HWND_DESKTOP)) {
        auto info = win::host::QueryWindowInfo(frame);
        // A running view is hidden (the program shows windows of its own), yet it is open.
        if (!info || (!(info->style & WS_VISIBLE) && !shell::ProcessOfView(frame)))
            continue;
        windows.push_back(
            {frame, info->text, KindOf(desktop, frame), frame == active, frame == focus});
    }
    return windows;
}

void PrintWindows(std::ostream &out, const std::string &heading,
                  const std::vector<WindowLine> &windows)
{
    out << heading << ", topmost first:\n";
    if (windows.empty())
        out << "  (none)\n";
    int number = 1;
    for (const WindowLine &window : windows) {
        // Padded by display columns, so that the kinds line up below titles in any script.
        std::string title = text::Quoted(window.title);
        // At least two blanks follow the title and the column is at least 22 wide: a title of 10
        // columns is padded to 22, one of 30 to 32, which pushes only its own line to the right.
        title = text::PadToWidth(title, std::max<std::size_t>(text::DisplayWidth(title) + 2, 22));
        std::string kind = window.kind;
        std::string marks;
        if (window.active)
            marks += "active";
        if (window.focus)
            marks += marks.empty() ? "focus" : ", focus";
        // The kind is padded only when marks follow, so that other lines have no trailing blanks.
        if (!marks.empty())
            kind = text::PadToWidth(kind, std::max<std::size_t>(text::DisplayWidth(kind) + 2, 36));
        out << "  " << number++ << ". " << title << kind << marks << "\n";
    }
}

std::vector<WindowLine> ClosedWindows(const std::vector<WindowLine> &before,
                                      const std::vector<WindowLine> &after)
{
    std::vector<WindowLine> closed;
    // Windows are matched by handle, so one whose title changed is not taken for closed, and of
    // two with the same title the right one is named. The result keeps the order of before.
    for (const WindowLine &window : before)
        if (std::none_of(after.begin(), after.end(),
                         [&](const WindowLine &w) { return w.frame == window.frame; }))
            closed.push_back(window);
    return closed;
}

void PrintClosed(std::ostream &out, const std::vector<WindowLine> &before,
                 const std::vector<WindowLine> &after)
{
    auto closed = ClosedWindows(before, after);
    for (const WindowLine &window : closed)
        out << "Closed: " << text::Quoted(window.title) << "\n";
    if (closed.empty())
        out << "Closed: nothing\n";
}

// Writes one array, empty when there are no windows, with the titles unquoted and unpadded, unlike
// PrintWindows.
void WriteWindows(JsonWriter &json, const std::vector<WindowLine> &windows)
{
    json.BeginArray();
    for (const WindowLine &window : windows) {
        json.BeginObject().Key("title").String(window.title).Key("kind").String(window.kind);
        json.Key("active").Bool(window.active).Key("focus").Bool(window.focus).EndObject();
    }
    json.EndArray();
}

} // namespace desktop
