// A container's records scrolled by whole rows: by the wheel, by its scroll bar (a click in the
// trough turns a page, the thumb is dragged) and by the keys that move the selection, which is
// always brought into sight.
#include <algorithm>

#include "screen/screen_impl.h"
#include "win/win_host.h"

namespace screen {
namespace {

// A step of the wheel: one row of icons, about what three lines of text are elsewhere.
constexpr int kWheelRows = 1;

bool InContainer(ItemKind kind)
{
    return kind == ItemKind::Container || kind == ItemKind::Record ||
           kind == ItemKind::RecordLabel || kind == ItemKind::ScrollBar || kind == ItemKind::Thumb;
}

} // namespace

std::optional<RecordGrid> Screen::Impl::GridOf(HWND container, HWND *window) const
{
    for (const auto &[hwnd, surface] : surfaces)
        for (const DisplayItem &item : surface.painted)
            if (item.kind == ItemKind::Container && item.hwnd == container) {
                auto info = win::host::QueryContainerPart(container, 0, 0);
                if (!info)
                    return std::nullopt;
                if (window)
                    *window = hwnd;
                return RecordGrid(item.rect, static_cast<LONG>(info->total), info->top,
                                  LayoutSizes(metrics), win::host::QueryPlacedRecords(container));
            }
    return std::nullopt;
}

void Screen::Impl::ScrollToRow(HWND container, const RecordGrid &grid, int row)
{
    row = std::clamp(row, 0, grid.LastTopRow());
    if (row != grid.TopRow())
        win::host::ScrollToRecord(container, grid.RecordOfRow(row));
}

void Screen::Impl::ShowRecord(HWND container, LONG index)
{
    if (auto grid = GridOf(container))
        ScrollToRow(container, *grid, grid->TopRowShowing(index));
}

// The wheel scrolls what is under the pointer, without activating its window.
void Screen::Impl::OnWheel(const PointerEvent &event)
{
    Surface *surface = Find(event.window);
    if (!surface || surface->Popup() || AnyPopup())
        return;
    const DisplayItem *hit = HitTest(surface->painted, event.x, event.y);
    if (!hit || !InContainer(hit->kind))
        return;
    HWND container = hit->hwnd;
    if (auto grid = GridOf(container))
        ScrollToRow(container, *grid, grid->TopRow() + event.wheel * kWheelRows);
}

void Screen::Impl::PressInScrollBar(const PointerEvent &event, const DisplayItem &hit)
{
    if (hit.kind == ItemKind::Thumb) {
        thumbDrag = {hit.hwnd, event.y - hit.rect.y};
        return;
    }
    auto grid = GridOf(hit.hwnd);
    if (!grid)
        return;
    int page = grid->PageRows();
    ScrollToRow(hit.hwnd, *grid, grid->TopRow() + (event.y < grid->Thumb().y ? -page : page));
}

void Screen::Impl::DragThumb(const PointerEvent &event)
{
    auto grid = GridOf(thumbDrag.container);
    if (!grid) {
        thumbDrag = {};
        return;
    }
    ScrollToRow(thumbDrag.container, *grid, grid->TopRowForThumbAt(event.y - thumbDrag.grab));
}

} // namespace screen
