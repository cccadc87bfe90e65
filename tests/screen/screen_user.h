// A person at the screen of a `wpdesk run` process: finds its windows on the X server by their
// titles and by what they show (the display list each carries as a property), and clicks, types
// and closes them through XTest as the person would. Every wait polls with a time limit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "x11_session.h"
#include "x11drv/display_item.h"

namespace wpt {

using x11drv::DisplayItem;
using x11drv::ItemKind;

class ScreenUser {
  public:
    explicit ScreenUser(X11Session &x) : x_(x) {}

    // The viewable top-level X window titled `title`, or 0.
    unsigned long Window(const std::string &title) const;
    // The first viewable top-level X window that shows an item that matches, or 0.
    unsigned long WindowShowing(const std::function<bool(const DisplayItem &)> &match) const;
    // What the window shows, as its display list property says.
    std::vector<DisplayItem> Items(unsigned long window) const;
    std::optional<DisplayItem> Item(unsigned long window, ItemKind kind,
                                    const std::string &text) const;

    // Polls until `done`, or the limit.
    bool WaitFor(const std::function<bool()> &done, int limitMs = 10000);
    // Waits for a window that shows the item (a pop-up menu, a dropped list); 0 after the limit.
    unsigned long WaitForWindowShowing(ItemKind kind, const std::string &text);
    // Waits for the item to show in the window titled `title` and clicks its centre.
    bool Click(const std::string &title, ItemKind kind, const std::string &text,
               unsigned button = 1);
    bool Click(unsigned long window, const DisplayItem &item, unsigned button = 1);
    // Two clicks on the record, the second 40 ms after the first by the server's clock; the
    // first comes long after any click before it, so that it starts no double-click of its own.
    bool DoubleClick(const std::string &title, const std::string &record);
    void Close(unsigned long window) { x_.RequestClose(window); }
    void Key(const char *keysymName, bool down) { x_.Key(keysymName, down); }

  private:
    std::pair<int, int> Centre(unsigned long window, const DisplayItem &item) const;
    X11Session &x_;
};

} // namespace wpt
