// Mirroring the model's windows as X windows, and painting them.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cairo-xlib.h>

#include <algorithm>

#include "x11drv/display_text.h"
#include "x11drv/driver_impl.h"
#include "x11drv/painter.h"

namespace x11drv {
namespace {

// Keeps a set of X windows in step with the model's visible top-level windows and paints them.
// Sync drives a pass: it drops surfaces whose windows are no longer shown, makes the ones that are
// new, sizes, titles and repaints them, then settles drop-down lists, stacking and focus, in that
// order. Painting compares a new list of display items with the one last painted, draws the
// difference into a pixmap and copies that to the window. The surfaces map and the needsSync flag
// are shared state, and a surface's fresh flag, set with every new pixmap, forces a full repaint.
constexpr int kCascadeStart = 40;
constexpr int kCascadeStep = 32;
constexpr int kCascadeSteps = 8;

// Lists of different lengths are never the same layout, so a true result lets Repaint compare the
// two lists index by index. The order counts too: swapping two items of different kind or place is
// a new layout.
bool SameLayout(const std::vector<DisplayItem> &a, const std::vector<DisplayItem> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DisplayItem &x, const DisplayItem &y) {
                          return x.kind == y.kind && x.rect == y.rect;
                      });
}

} // namespace

Surface *Driver::Impl::Find(HWND hwnd)
{
    auto it = surfaces.find(hwnd);
    return it == surfaces.end() ? nullptr : &it->second;
}

// The surface enters the map before its X window exists, and Resized at the end gives it a pixmap,
// so the caller gets one that is ready for Repaint. The window is not mapped here. For a dropped
// list, hwnd is the handle of the control and not of a top-level window.
Surface &Driver::Impl::MakeSurface(HWND hwnd, bool popup, bool list, Rect where)
{
    Surface &surface = surfaces[hwnd];
    surface.hwnd = hwnd;
    surface.popup = popup;
    surface.list = list;
    surface.x = where.x;
    surface.y = where.y;
    // X refuses a window or pixmap with a zero side, so an empty size becomes 1 by 1.
    surface.size = {std::max(where.cx, 1), std::max(where.cy, 1)};
    XSetWindowAttributes attributes{};
    // No background: the window is always covered from the pixmap, so the server never
    // clears it first and nothing flickers.
    attributes.background_pixmap = None;
    // Override-redirect keeps a window manager from framing or placing a pop-up.
    attributes.override_redirect = popup;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask |
                            KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
    surface.window = XCreateWindow(display, root, where.x, where.y, surface.size.cx,
                                   surface.size.cy, 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWBackPixmap | CWOverrideRedirect | CWEventMask, &attributes);
    byWindow[surface.window] = hwnd;
    // Xlib reads format 32 data as an array of C longs, even where a long has 64 bits, so the
    // handle is widened before its address is passed.
    unsigned long handle = hwnd;
    XChangeProperty(display, surface.window, atoms.hwnd, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&handle), 1);
    if (!popup) {
        // With this protocol a window manager asks for the close by a message instead of cutting
        // the client's connection.
        XSetWMProtocols(display, surface.window, &atoms.wmDeleteWindow, 1);
        XSizeHints hints{};
        // These flags mark the position and size as the user's choice, which window managers
        // generally honour over their own placement.
        hints.flags = USPosition | USSize;
        hints.x = where.x;
        hints.y = where.y;
        XSetWMNormalHints(display, surface.window, &hints);
        if (hwnd == desktop)
            XChangeProperty(display, surface.window, atoms.windowType, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char *>(&atoms.windowTypeDesktop), 1);
    }
    Resized(surface, surface.size);
    return surface;
}

// Swaps the pixmap and its cairo surface for ones of the new size; the X window itself is left
// alone, so Place resizes that separately. Both sides must be at least 1.
void Driver::Impl::Resized(Surface &surface, Size size)
{
    // The cairo surface draws on the pixmap, so it goes first.
    if (surface.cairo)
        cairo_surface_destroy(surface.cairo);
    if (surface.pixmap)
        XFreePixmap(display, surface.pixmap);
    surface.size = size;
    surface.pixmap =
        XCreatePixmap(display, surface.window, size.cx, size.cy, DefaultDepth(display, screen));
    surface.cairo = cairo_xlib_surface_create(display, surface.pixmap,
                                              DefaultVisual(display, screen), size.cx, size.cy);
    // A new pixmap has undefined contents, so the next Repaint must cover all of it even if the
    // items are unchanged. Setting needsSync asks for the pass that does so.
    surface.fresh = true;
    needsSync = true;
}

// A handle with no surface is ignored. The surface reference dies with the map entry, so
// everything that reads it comes before the erase.
void Driver::Impl::DestroySurface(HWND hwnd)
{
    auto it = surfaces.find(hwnd);
    if (it == surfaces.end())
        return;
    Surface &surface = it->second;
    if (surface.cairo)
        cairo_surface_destroy(surface.cairo);
    if (surface.pixmap)
        XFreePixmap(display, surface.pixmap);
    byWindow.erase(surface.window);
    // Otherwise FocusActive could take a later window that got the same X id for the one holding
    // the keyboard.
    if (focused == surface.window)
        focused = 0;
    XDestroyWindow(display, surface.window);
    surfaces.erase(it);
    // Asked after the erase, so that the surface just removed does not count as a remaining
    // pop-up.
    if (grabbed && !AnyPopup()) {
        XUngrabPointer(display, CurrentTime);
        grabbed = false;
    }
}

// Pixmap and window share one coordinate system, hence the same x and y on both sides. The copy
// needs equal depths: the pixmap has the screen's default depth and the window takes its depth
// from the root.
void Driver::Impl::CopyToWindow(const Surface &surface, const Rect &rect)
{
    GC gc = DefaultGC(display, screen);
    XCopyArea(display, surface.pixmap, surface.window, gc, rect.x, rect.y, rect.cx, rect.cy, rect.x,
              rect.y);
}

void Driver::Impl::UpdateTitle(Surface &surface, const std::string &text)
{
    // The comparison uses the model's raw text, before conversion. A fresh surface is written even
    // when the text matches, so a new window gets its properties; since Repaint clears fresh, this
    // must run before Repaint.
    if (surface.title == text && !surface.fresh)
        return;
    surface.title = text;
    std::string utf8 = DisplayText(text);
    auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    int length = static_cast<int>(utf8.size());
    XChangeProperty(display, surface.window, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                    bytes, length);
    // The older property serves window managers and tools that do not read the newer one.
    XChangeProperty(display, surface.window, XA_WM_NAME, atoms.utf8String, 8, PropModeReplace,
                    bytes, length);
}

// A pop-up menu with a submenu open is one window as wide and high as its columns together: only
// the columns show, so that nothing is painted beside a short column.
void Driver::Impl::ShapeToMenus(Surface &surface, const std::vector<DisplayItem> &items)
{
    // With columns of 100 by 200 at 0,0 and 80 by 50 at 100,0 the window is 180 by 200, and the
    // part below the second column is cut out of its shape.
    std::vector<XRectangle> columns;
    for (const DisplayItem &item : items)
        if (item.kind == ItemKind::Menu)
            columns.push_back({static_cast<short>(item.rect.x), static_cast<short>(item.rect.y),
                               static_cast<unsigned short>(item.rect.cx),
                               static_cast<unsigned short>(item.rect.cy)});
    // A list without menu items leaves the window's shape as it is; setting an empty shape would
    // hide the window entirely.
    if (!columns.empty())
        XShapeCombineRectangles(display, surface.window, ShapeBounding, 0, 0, columns.data(),
                                static_cast<int>(columns.size()), ShapeSet, Unsorted);
}

// Repaints what differs from what is painted: the items whose look changed, or everything when
// the layout changed.
void Driver::Impl::Repaint(Surface &surface, std::vector<DisplayItem> items)
{
    if (!surface.fresh && items == surface.painted)
        return;
    std::vector<Rect> damage;
    if (surface.fresh || !SameLayout(items, surface.painted)) {
        damage.push_back({0, 0, surface.size.cx, surface.size.cy});
    } else {
        // Equal layouts have equal rectangles, so the new item's rectangle also covers what the
        // old one painted.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!(items[i] == surface.painted[i]))
                damage.push_back(items[i].rect);
    }
    cairo_t *cr = cairo_create(surface.cairo);
    for (const Rect &r : damage)
        cairo_rectangle(cr, r.x, r.y, r.cx, r.cy);
    // Paint gets the whole list, and the clip confines its drawing to the damaged rectangles, so
    // neighbours that overlap them come out right.
    cairo_clip(cr);
    Paint(cr, items, metrics);
    cairo_destroy(cr);
    // Cairo may still hold drawing back; it must reach the pixmap before XCopyArea reads it.
    cairo_surface_flush(surface.cairo);
    for (const Rect &r : damage)
        CopyToWindow(surface, r);
    // This test needs the old painted list and the old fresh flag, so it stands before both are
    // replaced.
    if (!SameLayout(items, surface.painted) || surface.fresh)
        ShapeToMenus(surface, items);
    surface.fresh = false;
    surface.painted = std::move(items);
    // The painted list is also published as a property of the window, where other X clients can
    // read it.
    std::string published = Serialize(surface.painted);
    XChangeProperty(display, surface.window, atoms.displayList, atoms.utf8String, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(published.data()),
                    static_cast<int>(published.size()));
}

// Compares the wanted size with the one wanted last time, not with the window's present size. If
// 300 by 200 was wanted and the user made it 500 by 400, the same wish changes nothing, but a new
// wish of 320 by 200 resizes the window.
void Driver::Impl::Place(Surface &surface, const win::host::WindowInfo &info)
{
    Size preferred = PreferredSize(info.hwnd, metrics);
    Size screenSize = {DisplayWidth(display, screen), DisplayHeight(display, screen)};
    if (surface.hwnd == desktop)
        preferred = screenSize;
    preferred = {std::min(preferred.cx, screenSize.cx), std::min(preferred.cy, screenSize.cy)};
    if (preferred.cx == surface.preferred.cx && preferred.cy == surface.preferred.cy)
        return;
    // What the window holds now asks for another size (a notebook's first page came, a menu's
    // submenu opened): the window takes it. A size the user gave stays otherwise.
    surface.preferred = preferred;
    if (preferred.cx != surface.size.cx || preferred.cy != surface.size.cy) {
        XResizeWindow(display, surface.window, preferred.cx, preferred.cy);
        Resized(surface, preferred);
    }
    if (surface.popup)
        KeepOnScreen(surface);
}

// A pop-up that would pass the right or bottom edge of the screen moves back onto it.
void Driver::Impl::KeepOnScreen(Surface &surface)
{
    // On a screen 1920 wide, a pop-up 200 wide at x 1800 moves to 1720. One wider than the screen
    // would get a negative x, which the outer max turns into 0, so its left edge stays visible.
    int x = std::max(0, std::min(surface.x, DisplayWidth(display, screen) - surface.size.cx));
    int y = std::max(0, std::min(surface.y, DisplayHeight(display, screen) - surface.size.cy));
    if (x == surface.x && y == surface.y)
        return;
    surface.x = x;
    surface.y = y;
    XMoveWindow(display, surface.window, x, y);
}

// Brings the X windows in line with the model in one pass, and may be repeated: steps that find
// nothing changed mostly send nothing.
void Driver::Impl::Sync()
{
    // Cleared first, because Resized may set it again during this pass and that request must
    // survive.
    needsSync = false;
    // A handle in gone is kept out of the order while the model still knows it, and forgotten once
    // the model does not.
    std::erase_if(gone, [](HWND hwnd) { return !win::host::QueryWindowInfo(hwnd); });

    std::vector<HWND> order; // visible top-level windows, topmost first
    for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP)) {
        auto info = win::host::QueryWindowInfo(hwnd);
        if (info && !gone.count(hwnd) && (info->style & WS_VISIBLE))
            order.push_back(hwnd);
    }
    // Collected first and destroyed afterwards, since DestroySurface erases from the map being
    // walked. List pop-ups are skipped because their handles are not top-level windows; SyncLists
    // retires them.
    std::vector<HWND> stale;
    for (const auto &[hwnd, surface] : surfaces)
        if (!surface.list && std::find(order.begin(), order.end(), hwnd) == order.end())
            stale.push_back(hwnd);
    for (HWND hwnd : stale)
        DestroySurface(hwnd);

    std::set<HWND> dropped;
    // Bottom to top: windows made together cascade in the order they were made.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        HWND hwnd = *it;
        auto info = win::host::QueryWindowInfo(hwnd);
        bool menu = info->className == WC_MENU;
        Surface *surface = Find(hwnd);
        if (!surface) {
            Rect where;
            if (hwnd == desktop) {
                where = {0, 0, 1, 1};
            } else if (menu) {
                where = {menuX, menuY, 1, 1};
            } else {
                // Gives 40, 72, 104 and so on up to 264, then starts again at 40 with the ninth
                // window.
                int step = kCascadeStart + kCascadeStep * (cascade++ % kCascadeSteps);
                where = {step, step, 1, 1};
            }
            surface = &MakeSurface(hwnd, menu, false, where);
        }
        Place(*surface, *info);
        UpdateTitle(*surface, info->text);
        Repaint(*surface, BuildWindowList(hwnd, surface->size, metrics));
        // Repaint leaves the current items in painted even when it had nothing to draw, so open
        // drop-downs are found on every pass.
        for (const DisplayItem &item : surface->painted)
            if (item.kind == ItemKind::DropDown && (item.state & kDropped))
                dropped.insert(item.hwnd);
        // Mapped after painting, so the pixmap already holds the picture when the server asks for
        // the window's contents.
        if (!surface->mapped) {
            XMapWindow(display, surface->window);
            surface->mapped = true;
        }
    }
    // Lists come before stacking because they add and remove windows that Restack must place.
    SyncLists(dropped);
    Restack(order);
    FocusActive();
}

// A dropped list's items show in a pop-up of their own just below its box.
void Driver::Impl::SyncLists(const std::set<HWND> &dropped)
{
    std::vector<HWND> stale;
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.list && !dropped.count(hwnd))
            stale.push_back(hwnd);
    for (HWND hwnd : stale)
        DestroySurface(hwnd);
    for (HWND list : dropped) {
        Surface *surface = Find(list);
        if (!surface) {
            // Where the box is on the screen now.
            Surface *frame = nullptr;
            const DisplayItem *box = nullptr;
            for (auto &[hwnd, s] : surfaces)
                for (const DisplayItem &item : s.painted)
                    if (item.kind == ItemKind::DropDown && item.hwnd == list) {
                        // The pointers lead into a surface's painted list, so they hold only until
                        // that surface is repainted or destroyed.
                        frame = &s;
                        box = &item;
                    }
            if (!frame)
                continue;
            int x = 0, y = 0;
            Window child = 0;
            // The server is asked because a window manager may have moved or framed the window. A
            // box at y 50 with height 24 gives y 74 in the frame, which becomes a place on the
            // root.
            XTranslateCoordinates(display, frame->window, root, box->rect.x,
                                  box->rect.y + box->rect.cy, &x, &y, &child);
            surface = &MakeSurface(list, true, true,
                                   {x, y, box->rect.cx, ListPopupHeight(list, metrics)});
            KeepOnScreen(*surface);
        }
        Repaint(*surface, BuildListPopup(list, surface->size.cx, metrics));
        if (!surface->mapped) {
            XMapWindow(display, surface->window);
            surface->mapped = true;
        }
    }
}

// The X stacking follows the model's z-order; pop-ups lie above every window.
void Driver::Impl::Restack(const std::vector<HWND> &order)
{
    std::vector<Window> windows;
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.list)
            windows.push_back(surface.window);
    for (HWND hwnd : order)
        if (Surface *surface = Find(hwnd); surface && surface->popup)
            windows.push_back(surface->window);
    // The desktop window lies below every other window, even while it is the active one.
    for (HWND hwnd : order)
        if (Surface *surface = Find(hwnd); surface && !surface->popup && hwnd != desktop)
            windows.push_back(surface->window);
    if (Surface *surface = Find(desktop); surface && !surface->popup)
        windows.push_back(surface->window);
    // Restacking is skipped when the wanted order equals the last one sent.
    if (windows == stacking)
        return;
    stacking = windows;
    // Xlib takes the array from the top down and puts the later windows beneath the first.
    XRestackWindows(display, windows.data(), static_cast<int>(windows.size()));
}

// With no window manager to do it, the active frame gets the keyboard once it can be seen.
void Driver::Impl::FocusActive()
{
    if (windowManager)
        return;
    Surface *surface = Find(win::host::QueryActive());
    // X answers a focus request for a window that is not viewable with an error, so a window just
    // mapped waits for a later call. The comparison with focused avoids repeating the request.
    if (!surface || surface->popup || !surface->viewable || surface->window == focused)
        return;
    XSetInputFocus(display, surface->window, RevertToParent, CurrentTime);
    focused = surface->window;
}

} // namespace x11drv
