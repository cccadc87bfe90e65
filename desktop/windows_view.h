// The windows on the desktop as text: the top-level windows in z-order, what each one is, which
// is active and which holds the focus, and which windows closed between two looks.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/types.h"
#include "desktop_windows.h"
#include "json_writer.h"

namespace desktop
{

struct WindowLine {
    HWND frame = 0;
    std::string title;
    std::string kind; // "folder window", "running program (process 42)", ...
    bool active = false;
    bool focus = false; // the focus is in this window
};

// The visible top-level windows and the running views (hidden), topmost first.
std::vector<WindowLine> TopLevelWindows(const DesktopWindows &desktop);

// Under `heading`, e.g. "Before the open": "Before the open, topmost first:".
void PrintWindows(std::ostream &out, const std::string &heading,
                  const std::vector<WindowLine> &windows);
// The windows of `before` that are gone from `after`.
std::vector<WindowLine> ClosedWindows(const std::vector<WindowLine> &before,
                                      const std::vector<WindowLine> &after);
// "Closed: "Programs"" for each window of `before` that is gone, or "Closed: nothing".
void PrintClosed(std::ostream &out, const std::vector<WindowLine> &before,
                 const std::vector<WindowLine> &after);

// An array of {"title", "kind", "active", "focus"}, topmost first.
void WriteWindows(JsonWriter &json, const std::vector<WindowLine> &windows);

} // namespace desktop
