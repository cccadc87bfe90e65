// Showing the model's windows through the backend, and painting them.
#include <cairo.h>

#include <algorithm>

#include "screen/display_text.h"
#include "screen/painter.h"
#include "screen/screen_impl.h"

namespace screen {
namespace {

bool SameLayout(const std::vector<DisplayItem> &a, const std::vector<DisplayItem> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DisplayItem &x, const DisplayItem &y) {
                          return x.kind == y.kind && x.rect == y.rect;
                      });
}

} // namespace

Screen::Impl::~Impl()
{
    std::vector<HWND> all;
    for (const auto &[hwnd, surface] : surfaces)
        all.push_back(hwnd);
    for (HWND hwnd : all)
        DestroySurface(hwnd);
}

Surface *Screen::Impl::Find(HWND hwnd)
{
    auto it = surfaces.find(hwnd);
    return it == surfaces.end() ? nullptr : &it->second;
}

Surface &Screen::Impl::MakeSurface(HWND hwnd, WindowRole role, Rect where, HWND owner)
{
    Surface &surface = surfaces[hwnd];
    surface.hwnd = hwnd;
    surface.role = role;
    surface.x = where.x;
    surface.y = where.y;
    Size size = {std::max(where.cx, 1), std::max(where.cy, 1)};
    backend->Create(hwnd, role, {where.x, where.y, size.cx, size.cy}, owner);
    Resized(surface, size);
    return surface;
}

void Screen::Impl::Resized(Surface &surface, Size size)
{
    surface.size = size;
    surface.cairo = backend->NewSurface(surface.hwnd, size);
    surface.fresh = true;
    needsSync = true;
}

TitleBar Screen::Impl::TitleBarOf(WindowRole role) const
{
    if (role == WindowRole::Desktop)
        return TitleBar::WithoutClose;
    return backend->WindowManager() ? TitleBar::Managed : TitleBar::WithClose;
}

void Screen::Impl::DestroySurface(HWND hwnd)
{
    if (!surfaces.erase(hwnd))
        return;
    backend->Destroy(hwnd);
    if (listFiles)
        listFiles->Remove(hwnd);
    if (drag.frame == hwnd)
        drag = {};
    // A window made for it again is told anew where it lies and whether it is active.
    stacking.clear();
    if (active == hwnd)
        active = 0;
}

void Screen::Impl::UpdateTitle(Surface &surface, const std::string &text)
{
    if (surface.title == text && !surface.fresh)
        return;
    surface.title = text;
    backend->SetTitle(surface.hwnd, DisplayText(text));
}

// A pop-up menu with a submenu open is one window as wide and high as its columns together: only
// the columns show, so that nothing is painted beside a short column.
void Screen::Impl::ShapeToMenus(Surface &surface, const std::vector<DisplayItem> &items)
{
    std::vector<Rect> columns;
    for (const DisplayItem &item : items)
        if (item.kind == ItemKind::Menu)
            columns.push_back(item.rect);
    if (!columns.empty())
        backend->ShapeTo(surface.hwnd, columns);
}

// Repaints what differs from what is painted: the items whose look changed, or everything when
// the layout changed.
void Screen::Impl::Repaint(Surface &surface, std::vector<DisplayItem> items)
{
    if (!surface.fresh && items == surface.painted)
        return;
    std::vector<Rect> damage;
    bool relaid = surface.fresh || !SameLayout(items, surface.painted);
    if (relaid) {
        damage.push_back({0, 0, surface.size.cx, surface.size.cy});
    } else {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!(items[i] == surface.painted[i]))
                damage.push_back(items[i].rect);
    }
    cairo_t *cr = cairo_create(surface.cairo);
    for (const Rect &r : damage)
        cairo_rectangle(cr, r.x, r.y, r.cx, r.cy);
    cairo_clip(cr);
    Paint(cr, items, metrics);
    cairo_destroy(cr);
    cairo_surface_flush(surface.cairo);
    backend->Present(surface.hwnd, damage);
    if (relaid)
        ShapeToMenus(surface, items);
    surface.fresh = false;
    surface.painted = std::move(items);
    if (listFiles)
        listFiles->Write(surface.hwnd, surface.painted);
}

void Screen::Impl::Place(Surface &surface, const win::host::WindowInfo &info)
{
    Size preferred = Preferred(info, TitleBarOf(surface.role));
    if (!surface.Popup()) {
        PlaceFrame(surface, info, preferred);
        return;
    }
    if (preferred == surface.preferred)
        return;
    // What the pop-up holds now asks for another size (a menu's submenu opened).
    surface.preferred = preferred;
    if (!(preferred == surface.size)) {
        backend->SetSize(surface.hwnd, preferred);
        Resized(surface, preferred);
    }
    KeepOnScreen(surface);
}

// A message box shows in the middle of the window it is about (else of the screen), where the
// user is looking.
Rect Screen::Impl::OverOwner(const win::host::WindowInfo &info) const
{
    Size size = PreferredSize(info.hwnd, metrics, TitleBarOf(WindowRole::Frame));
    Size screenSize = backend->ScreenSize();
    Point centre = {screenSize.cx / 2, screenSize.cy / 2};
    auto owner = surfaces.find(info.owner);
    if (owner != surfaces.end() && owner->second.shown)
        centre =
            backend->ToScreen(owner->first, {owner->second.size.cx / 2, owner->second.size.cy / 2});
    return {std::clamp(centre.x - size.cx / 2, 0, std::max(0, screenSize.cx - size.cx)),
            std::clamp(centre.y - size.cy / 2, 0, std::max(0, screenSize.cy - size.cy)), 1, 1};
}

// A pop-up that would pass the right or bottom edge of the screen moves back onto it.
void Screen::Impl::KeepOnScreen(Surface &surface)
{
    Size screenSize = backend->ScreenSize();
    int x = std::max(0, std::min(surface.x, screenSize.cx - surface.size.cx));
    int y = std::max(0, std::min(surface.y, screenSize.cy - surface.size.cy));
    if (x == surface.x && y == surface.y)
        return;
    surface.x = x;
    surface.y = y;
    backend->Move(surface.hwnd, x, y);
}

void Screen::Impl::Sync()
{
    needsSync = false;
    std::erase_if(gone, [](HWND hwnd) { return !win::host::QueryWindowInfo(hwnd); });

    std::vector<HWND> order; // visible top-level windows, topmost first
    for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP)) {
        auto info = win::host::QueryWindowInfo(hwnd);
        if (info && !gone.count(hwnd) && (info->style & WS_VISIBLE))
            order.push_back(hwnd);
    }
    std::vector<HWND> stale;
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.role != WindowRole::List && !surface.away &&
            std::find(order.begin(), order.end(), hwnd) == order.end())
            stale.push_back(hwnd);
    for (HWND hwnd : stale)
        DestroySurface(hwnd);

    std::set<HWND> dropped;
    const HWND desktop = win::host::QueryBottomWindow();
    // Bottom to top: windows made together cascade in the order they were made.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        HWND hwnd = *it;
        auto info = win::host::QueryWindowInfo(hwnd);
        Surface *surface = Find(hwnd);
        // A frame that became the desktop's window, or stopped being it, is made again: the
        // backend shows the two kinds differently.
        if (surface && (surface->role == WindowRole::Desktop) != (hwnd == desktop)) {
            DestroySurface(hwnd);
            surface = nullptr;
        }
        if (!surface) {
            if (hwnd == desktop) {
                surface = &MakeSurface(hwnd, WindowRole::Desktop, {0, 0, 1, 1});
            } else if (win::host::QueryMessageBox(hwnd)) {
                surface = &MakeSurface(hwnd, WindowRole::Frame, OverOwner(*info), info->owner);
            } else if (info->className == WC_MENU) {
                surface = &MakeSurface(hwnd, WindowRole::Menu, {menuAt.x, menuAt.y, 1, 1});
            } else {
                surface = &MakeFrame(*info);
            }
        }
        Place(*surface, *info);
        UpdateTitle(*surface, info->text);
        std::vector<DisplayItem> items =
            BuildWindowList(hwnd, surface->size, metrics, TitleBarOf(surface->role));
        AddDragOutline(hwnd, items);
        Repaint(*surface, std::move(items));
        for (const DisplayItem &item : surface->painted)
            if (item.kind == ItemKind::DropDown && (item.state & kDropped))
                dropped.insert(item.hwnd);
        if (!surface->shown) {
            backend->Show(hwnd);
            surface->shown = true;
            surface->away = false;
        }
    }
    // The frames the record opened are placed; while its menu is up, it may open more.
    if (!AnyPopup())
        openedFrom.reset();
    SyncLists(dropped);
    Restack(order);
    HWND nowActive = win::host::QueryActive();
    if (nowActive != active && Find(nowActive) && !Find(nowActive)->Popup()) {
        active = nowActive;
        backend->Activate(active);
    }
}

// A dropped list's items show in a pop-up of their own just below its box.
void Screen::Impl::SyncLists(const std::set<HWND> &dropped)
{
    std::vector<HWND> stale;
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.role == WindowRole::List && !dropped.count(hwnd))
            stale.push_back(hwnd);
    for (HWND hwnd : stale)
        DestroySurface(hwnd);
    for (HWND list : dropped) {
        Surface *surface = Find(list);
        if (!surface) {
            // Where the box is on the screen now.
            HWND frame = 0;
            Rect box;
            for (const auto &[hwnd, s] : surfaces)
                for (const DisplayItem &item : s.painted)
                    if (item.kind == ItemKind::DropDown && item.hwnd == list) {
                        frame = hwnd;
                        box = item.rect;
                    }
            if (!frame)
                continue;
            Point at = backend->ToScreen(frame, {box.x, box.y + box.cy});
            surface = &MakeSurface(list, WindowRole::List,
                                   {at.x, at.y, box.cx, ListPopupHeight(list, metrics)});
            KeepOnScreen(*surface);
        }
        Repaint(*surface, BuildListPopup(list, surface->size.cx, metrics));
        if (!surface->shown) {
            backend->Show(list);
            surface->shown = true;
        }
    }
}

// The stacking follows the model's z-order; pop-ups lie above every window.
void Screen::Impl::Restack(const std::vector<HWND> &order)
{
    std::vector<HWND> windows;
    for (const auto &[hwnd, surface] : surfaces)
        if (surface.role == WindowRole::List)
            windows.push_back(hwnd);
    for (HWND hwnd : order)
        if (Surface *surface = Find(hwnd); surface && surface->role == WindowRole::Menu)
            windows.push_back(hwnd);
    // The desktop window lies below every other window, even while it is the active one.
    for (WindowRole role : {WindowRole::Frame, WindowRole::Desktop})
        for (HWND hwnd : order)
            if (Surface *surface = Find(hwnd); surface && surface->role == role)
                windows.push_back(hwnd);
    if (windows == stacking)
        return;
    stacking = windows;
    backend->Restack(windows);
}

} // namespace screen
