// Where top-level frames lie. The model holds each frame's place: a frame the program gave a
// size goes where the program put it, one without goes beside the record it was opened from or
// into the cascade, and where the user then moves or sizes it goes back into the model, so that
// the program reads where its frames are. Every frame lies wholly on the screen.
#include <algorithm>

#include "screen/display_list.h"
#include "screen/placement.h"
#include "screen/screen_impl.h"

namespace screen {
namespace {

// Frames the screen places and reports: top-level frames, the desktop window among them. A
// dialog's rectangle is in dialog units, which only its layout reads.
constexpr LONG kFar = 1 << 20; // pixels: further than any screen reaches

bool Placeable(const win::host::WindowInfo &info)
{
    return !info.dialog && info.className != WC_MENU;
}

Rect Union(Rect a, Rect b)
{
    int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    int right = std::max(a.x + a.cx, b.x + b.cx), bottom = std::max(a.y + a.cy, b.y + b.cy);
    return {left, top, right - left, bottom - top};
}

Rect Where(const Surface &surface)
{
    return {surface.x, surface.y, surface.size.cx, surface.size.cy};
}

} // namespace

Size Screen::Impl::Preferred(const win::host::WindowInfo &info, TitleBar titleBar) const
{
    Size screenSize = backend->ScreenSize();
    if (info.hwnd == win::host::QueryBottomWindow())
        return screenSize;
    Size preferred = PreferredSize(info.hwnd, metrics, titleBar);
    return {std::min(preferred.cx, screenSize.cx), std::min(preferred.cy, screenSize.cy)};
}

std::optional<Rect> Screen::Impl::ModelPlace(const win::host::WindowInfo &info) const
{
    if (!Placeable(info) || info.cx < 1 || info.cy < 1)
        return std::nullopt;
    // A place far off the screen is fitted as one just off it would be; no sum overflows.
    auto near = [](LONG v) { return static_cast<int>(std::clamp<LONG>(v, -kFar, kFar)); };
    return TurnedOver({near(info.x), near(info.y), near(info.cx), near(info.cy)},
                      backend->ScreenSize().cy);
}

Surface &Screen::Impl::MakeFrame(const win::host::WindowInfo &info)
{
    Size screenSize = backend->ScreenSize();
    Size preferred = Preferred(info, TitleBarOf(WindowRole::Frame));
    std::optional<Rect> asked = ModelPlace(info);
    Rect where;
    if (asked) {
        where = FitOnScreen(*asked, screenSize);
    } else if (openedFrom) {
        // Clear of all the records in sight (a desktop's icons) where there is room, else of
        // the one it came from.
        where = PlaceBeside(openedFrom->records, preferred, screenSize);
        if (where.cx != preferred.cx || where.cy != preferred.cy)
            where = PlaceBeside(openedFrom->icon, preferred, screenSize);
    } else {
        Point corner = NextCascadePoint();
        where = FitOnScreen({corner.x, corner.y, preferred.cx, preferred.cy}, screenSize);
    }
    Surface &surface = MakeSurface(info.hwnd, WindowRole::Frame, where);
    surface.preferred = preferred;
    surface.sized = asked.has_value();
    return surface;
}

void Screen::Impl::PlaceFrame(Surface &surface, const win::host::WindowInfo &info, Size preferred)
{
    Size screenSize = backend->ScreenSize();
    std::optional<Rect> asked =
        surface.role == WindowRole::Desktop ? std::nullopt : ModelPlace(info);
    if (asked && !(*asked == Where(surface))) {
        // The program put the frame elsewhere, or gave it another size.
        surface.sized = true;
        MoveFrame(surface, FitOnScreen(*asked, screenSize));
    } else if (!surface.sized && !(preferred == surface.preferred)) {
        // What the frame holds now asks for another size (a notebook's first page came): the
        // frame takes it, as far as the screen has room for it.
        Rect wanted = {surface.x, surface.y, preferred.cx, preferred.cy};
        MoveFrame(surface, surface.role == WindowRole::Desktop
                               ? Rect{0, 0, screenSize.cx, screenSize.cy}
                               : FitOnScreen(wanted, screenSize));
    }
    surface.preferred = preferred;
    if (Placeable(info) && ModelPlace(info) != Where(surface))
        TellModel(surface);
}

void Screen::Impl::MoveFrame(Surface &surface, Rect where)
{
    if (where.x != surface.x || where.y != surface.y) {
        surface.x = where.x;
        surface.y = where.y;
        backend->Move(surface.hwnd, where.x, where.y);
    }
    Size size = {where.cx, where.cy};
    if (!(size == surface.size)) {
        backend->SetSize(surface.hwnd, size);
        Resized(surface, size);
    }
}

void Screen::Impl::TellModel(const Surface &surface)
{
    if (surface.Popup())
        return;
    auto info = win::host::QueryWindowInfo(surface.hwnd);
    if (!info || !Placeable(*info))
        return;
    Rect place = TurnedOver(Where(surface), backend->ScreenSize().cy);
    win::host::SetWindowPlace(surface.hwnd, place.x, place.y, place.cx, place.cy);
}

std::optional<Screen::Impl::OpenedFrom> Screen::Impl::RecordsInSight(HWND container,
                                                                     LONG index) const
{
    HWND window = 0;
    auto grid = GridOf(container, &window);
    if (!grid || grid->FirstShown() >= grid->EndShown())
        return std::nullopt;
    Point origin = backend->ToScreen(window, {0, 0});
    auto onScreen = [&](Rect r) { return Rect{r.x + origin.x, r.y + origin.y, r.cx, r.cy}; };
    Rect records = grid->Cell(grid->FirstShown());
    for (LONG shown = grid->FirstShown(); shown < grid->EndShown(); ++shown)
        records = Union(records, grid->Cell(shown));
    return OpenedFrom{onScreen(grid->Cell(index)), onScreen(records)};
}

void Screen::Impl::NoteOpenedFrom(HWND container, LONG index)
{
    if (auto from = RecordsInSight(container, index))
        openedFrom = from;
}

Point Screen::Impl::NextCascadePoint()
{
    // Clear of the desktop's icons, which the user opens the other windows from.
    HWND desktop = win::host::QueryBottomWindow();
    auto icons = desktop ? RecordsInSight(WinWindowFromID(desktop, FID_CLIENT), 0) : std::nullopt;
    return CascadePoint(cascade++, icons ? std::optional(icons->records) : std::nullopt);
}

} // namespace screen
