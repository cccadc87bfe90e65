// A person at the screen of a `wpdesk run` process: finds its windows on the X server by their
// titles and by what they show (the display lists the process's screen writes into a directory
// when its environment asks for it), and clicks, types and closes them through XTest as the
// person would. Every wait polls with a time limit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/display_item.h"
#include "x11_session.h"

namespace wpt {

using screen::DisplayItem;
using screen::ItemKind;

class ScreenUser {
  public:
    // `lists`: the directory the process's screen writes its display lists into.
    ScreenUser(X11Session &x, std::string lists) : x_(x), lists_(std::move(lists)) {}
    // The environment that has a wpdesk process write its display lists for this user.
    std::string ListsEnvironment() const { return "WPSCREEN_DISPLAY_LISTS=" + lists_; }

    // The viewable top-level X window titled `title`, or 0.
    unsigned long Window(const std::string &title) const;
    // The first viewable top-level X window that shows an item that matches, or 0.
    unsigned long WindowShowing(const std::function<bool(const DisplayItem &)> &match) const;
    // What the window shows, as the display list of its window of the model says.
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
    // Moves the pointer to the item's centre, without a click.
    void PointAt(unsigned long window, const DisplayItem &item) { x_.MoveTo(Centre(window, item)); }
    // Two clicks on the record, the second 40 ms after the first by the server's clock; the
    // first comes long after any click before it, so that it starts no double-click of its own.
    bool DoubleClick(const std::string &title, const std::string &record);
    // Drags the window titled `title` by its title bar, `dx` and `dy` pixels.
    bool DragTitle(const std::string &title, int dx, int dy);
    // Drags the record of the window titled `from` with the left button and drops it on the
    // record `onto` of the window titled `into`, or, with `onto` empty, beside every record near
    // the lower right corner of that window's icons.
    bool DragRecord(const std::string &from, const std::string &record, const std::string &into,
                    const std::string &onto);
    // Where the window lies on the screen, and how large it is.
    screen::Rect Placed(unsigned long window) const;
    void Close(unsigned long window) { x_.RequestClose(window); }
    void Key(const char *keysymName, bool down) { x_.Key(keysymName, down); }

  private:
    std::pair<int, int> Centre(unsigned long window, const DisplayItem &item) const;
    X11Session &x_;
    std::string lists_;
};

} // namespace wpt
