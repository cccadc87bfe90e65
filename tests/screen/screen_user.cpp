/*
 * Finds windows and the items drawn in them, and works the pointer on them through the X session.
 * A window is looked up among the root window's children, its `_WP_HWND` property names the file
 * with its display list, and an item's rectangle from that list becomes a point on the root
 * window. The gestures that take a title first poll until window and item are both there; when the
 * limit passes they return false with the pointer untouched. Each poll reads the window tree and
 * the list anew.
 */
#include "screen_user.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fstream>
#include <sstream>

namespace wpt {
namespace {

// A click this long after the last one (by the server's clock) starts no double-click with it.
constexpr unsigned long kAfterEarlierClicksMs = 600;
// The gap between the two clicks of DoubleClick; it has to stay below the double-click time of the
// process, or they count as two single clicks.
constexpr unsigned long kDoubleClickGapMs = 40;

} // namespace

unsigned long ScreenUser::Window(const std::string &title) const
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (!XQueryTree(x_.user, DefaultRootWindow(x_.user), &root, &parent, &children, &count))
        return 0;
    // XQueryTree lists the children bottom to top, so of two windows with one title the upper is
    // found. With no children the loop ends before the null list is read.
    for (unsigned i = count; i-- > 0 && !found;) // topmost first
        if (x_.Viewable(children[i]) && x_.Property(children[i], "WM_NAME") == title)
            found = children[i];
    // The list is the caller's to free, and null when the root has no children.
    if (children)
        XFree(children);
    return found;
}

unsigned long ScreenUser::WindowShowing(const std::function<bool(const DisplayItem &)> &match) const
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (!XQueryTree(x_.user, DefaultRootWindow(x_.user), &root, &parent, &children, &count))
        return 0;
    // The inner loop runs on after a match, but only over items of the same window, so `found`
    // cannot change to another.
    for (unsigned i = count; i-- > 0 && !found;)
        if (x_.Viewable(children[i]))
            for (const DisplayItem &item : Items(children[i]))
                if (match(item))
                    found = children[i];
    if (children)
        XFree(children);
    return found;
}

std::vector<DisplayItem> ScreenUser::Items(unsigned long window) const
{
    // A window without the property names no list and counts as showing nothing.
    std::string hwnd = x_.Property(window, "_WP_HWND");
    if (hwnd.empty())
        return {};
    std::ifstream in(lists_ + "/" + hwnd, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto items = screen::ParseDisplayList(text.str());
    // A list that does not parse reads as no items, which a polling caller takes as not there yet.
    return items ? *items : std::vector<DisplayItem>();
}

std::optional<DisplayItem> ScreenUser::Item(unsigned long window, ItemKind kind,
                                            const std::string &text) const
{
    for (const DisplayItem &item : Items(window))
        if (item.kind == kind && item.text == text)
            return item;
    return std::nullopt;
}

bool ScreenUser::WaitFor(const std::function<bool()> &done, int limitMs)
{
    return x_.WaitFor(done, limitMs);
}

unsigned long ScreenUser::WaitForWindowShowing(ItemKind kind, const std::string &text)
{
    unsigned long window = 0;
    // Each poll stores its result in `window`, so after the limit the 0 of the last try is
    // returned.
    WaitFor([&] {
        window = WindowShowing(
            [&](const DisplayItem &item) { return item.kind == kind && item.text == text; });
        return window != 0;
    });
    return window;
}

std::pair<int, int> ScreenUser::Centre(unsigned long window, const DisplayItem &item) const
{
    int x = 0, y = 0;
    ::Window child = 0;
    // Item rectangles are relative to their window. A rectangle at x 10, 25 wide, gives 10 + 12 =
    // 22 before the translation to the root. The point holds only until the window moves.
    XTranslateCoordinates(x_.user, window, DefaultRootWindow(x_.user),
                          item.rect.x + item.rect.cx / 2, item.rect.y + item.rect.cy / 2, &x, &y,
                          &child);
    return {x, y};
}

bool ScreenUser::Click(unsigned long window, const DisplayItem &item, unsigned button)
{
    x_.Click(Centre(window, item), button, kAfterEarlierClicksMs);
    return true;
}

bool ScreenUser::Click(const std::string &title, ItemKind kind, const std::string &text,
                       unsigned button)
{
    std::optional<DisplayItem> item;
    unsigned long window = 0;
    // The item is looked up only once the window is found, and in that same window, so a true
    // result leaves both set.
    if (!WaitFor([&] { return (window = Window(title)) && (item = Item(window, kind, text)); }))
        return false;
    return Click(window, *item, button);
}

bool ScreenUser::DoubleClick(const std::string &title, const std::string &record)
{
    std::optional<DisplayItem> item;
    unsigned long window = 0;
    if (!WaitFor([&] {
            return (window = Window(title)) && (item = Item(window, ItemKind::Record, record));
        }))
        return false;
    // Taken once, so both clicks land on one point even if the first moves something.
    auto at = Centre(window, *item);
    x_.Click(at, 1, kAfterEarlierClicksMs);
    x_.Click(at, 1, kDoubleClickGapMs);
    // Returns when the server has processed the requests, which does not mean that the program has
    // handled the events.
    XSync(x_.user, False);
    return true;
}

bool ScreenUser::DragTitle(const std::string &title, int dx, int dy)
{
    std::optional<DisplayItem> bar;
    unsigned long window = 0;
    if (!WaitFor([&] {
            // The title bar's item has the window's title as its text.
            return (window = Window(title)) && (bar = Item(window, ItemKind::TitleBar, title));
        }))
        return false;
    auto [x, y] = Centre(window, *bar);
    x_.MoveTo({x, y});
    // The long gap keeps the press from counting as the second half of a double-click.
    x_.Button(1, true, kAfterEarlierClicksMs);
    x_.MoveTo({x + dx / 2, y + dy / 2});
    x_.MoveTo({x + dx, y + dy});
    x_.Button(1, false);
    XSync(x_.user, False);
    return true;
}

bool ScreenUser::DragRecord(const std::string &from, const std::string &record,
                            const std::string &into, const std::string &onto)
{
    std::optional<DisplayItem> dragged, target;
    unsigned long source = 0, window = 0;
    if (!WaitFor([&] {
            // Both ends are looked up again in each poll, so they are seen in the same round.
            source = Window(from);
            window = Window(into);
            dragged = source ? Item(source, ItemKind::Record, record) : std::nullopt;
            target = !window        ? std::nullopt
                     : onto.empty() ? Item(window, ItemKind::Container, "")
                                    : Item(window, ItemKind::Record, onto);
            return dragged && target;
        }))
        return false;
    // For an area at 0, 300 wide, the rectangle starts at 270 and its centre is 280, 20 pixels
    // from the edge.
    if (onto.empty()) // a point near the corner of the icons' area, not its middle
        target->rect = {target->rect.x + target->rect.cx - 30,
                        target->rect.y + target->rect.cy - 30, 20, 20};
    auto [x, y] = Centre(source, *dragged);
    auto to = Centre(window, *target);
    x_.MoveTo({x, y});
    x_.Button(1, true, kAfterEarlierClicksMs);
    // A short step first, then halfway, then the target: from 100 to 300 the pointer passes 110
    // and 200, so the program sees motion with the button down before the drop.
    x_.MoveTo({x + 10, y + 10});
    x_.MoveTo({(x + to.first) / 2, (y + to.second) / 2});
    x_.MoveTo(to);
    x_.Button(1, false);
    XSync(x_.user, False);
    return true;
}

screen::Rect ScreenUser::Placed(unsigned long window) const
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x_.user, window, &attributes))
        return {};
    screen::Rect placed{0, 0, attributes.width, attributes.height};
    ::Window child = 0;
    // The attributes give x and y relative to the parent window; translating the window's own
    // origin gives the place on the screen.
    XTranslateCoordinates(x_.user, window, DefaultRootWindow(x_.user), 0, 0, &placed.x, &placed.y,
                          &child);
    return placed;
}

} // namespace wpt
