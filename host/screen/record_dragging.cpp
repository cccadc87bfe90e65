// Dragging a record with the mouse, within its container's window and across the program's
// windows: the container's owner is told that the drag begins, the owner of the container under
// the pointer what it would do with a drop there (the pointer shows it) and then of the drop.
// A press that moves less than a click's wobble stays a click, so that clicks and double-clicks
// are untouched.
#include <cstdlib>
#include <utility>

#include "screen/screen_impl.h"
#include "win/win_host.h"

namespace screen {
namespace {

// How far the pointer moves, with the button down, before a press becomes a drag.
constexpr int kDragThreshold = 4;

} // namespace

void Screen::Impl::PressOnRecord(const PointerEvent &event, const DisplayItem &hit)
{
    // The record's cell, also when its grown title was hit.
    Rect cell = hit.rect;
    if (Surface *surface = Find(event.window))
        for (const DisplayItem &item : surface->painted)
            if (item.kind == ItemKind::Record && item.hwnd == hit.hwnd && item.index == hit.index)
                cell = item.rect;
    recordDrag = {};
    recordDrag.container = hit.hwnd;
    recordDrag.index = hit.index;
    recordDrag.from = {event.screenX, event.screenY};
    recordDrag.grab = {event.x - cell.x, event.y - cell.y};
    recordDrag.cell = {cell.cx, cell.cy};
}

HWND Screen::Impl::WindowAt(Point onScreen, Point &within) const
{
    for (HWND hwnd : stacking) {
        auto it = surfaces.find(hwnd);
        if (it == surfaces.end() || it->second.Popup() || !it->second.shown || it->second.away)
            continue;
        Point origin = backend->ToScreen(hwnd, {0, 0});
        Rect where = {origin.x, origin.y, it->second.size.cx, it->second.size.cy};
        if (where.Contains(onScreen.x, onScreen.y)) {
            within = {onScreen.x - origin.x, onScreen.y - origin.y};
            return hwnd;
        }
    }
    return 0;
}

std::optional<win::host::RecordDrag> Screen::Impl::DropTargetAt(HWND window, Point within) const
{
    auto it = surfaces.find(window);
    if (it == surfaces.end())
        return std::nullopt;
    const std::vector<DisplayItem> &painted = it->second.painted;
    const DisplayItem *hit = HitTest(painted, within.x, within.y);
    if (!hit || (hit->kind != ItemKind::Container && hit->kind != ItemKind::Record &&
                 hit->kind != ItemKind::RecordLabel))
        return std::nullopt;
    HWND container = hit->hwnd;
    LONG index = hit->kind == ItemKind::Container ? -1 : hit->index;
    for (const DisplayItem &item : painted)
        if (item.kind == ItemKind::Container && item.hwnd == container) {
            auto grid = GridOf(container);
            int scrolled = grid ? grid->ScrolledBy() : 0;
            return win::host::RecordDrag{
                recordDrag.container,
                recordDrag.index,
                container,
                index,
                {within.x - item.rect.x, within.y - item.rect.y + scrolled}};
        }
    return std::nullopt;
}

void Screen::Impl::DragRecord(const PointerEvent &event)
{
    if (!recordDrag.dragging) {
        if (std::abs(event.screenX - recordDrag.from.x) <= kDragThreshold &&
            std::abs(event.screenY - recordDrag.from.y) <= kDragThreshold)
            return;
        if (!win::host::BeginRecordDrag(recordDrag.container, recordDrag.index,
                                        {recordDrag.grab.x, recordDrag.grab.y})) {
            recordDrag = {};
            return;
        }
        recordDrag.dragging = true;
        lastClick = {}; // the press that began a drag is no first click of a double-click
    }
    Point within;
    recordDrag.window = WindowAt({event.screenX, event.screenY}, within);
    recordDrag.within = within;
    recordDrag.over = recordDrag.window ? DropTargetAt(recordDrag.window, within) : std::nullopt;
    MRESULT answer = recordDrag.over ? win::host::DragOverRecord(*recordDrag.over)
                                     : MRFROM2SHORT(DOR_NEVERDROP, 0);
    recordDrag.answer = SHORT1FROMMR(answer);
    backend->SetPointerShape(recordDrag.answer == DOR_DROP ? PointerShape::Move
                                                           : PointerShape::NoDrop);
    needsSync = true;
}

bool Screen::Impl::EndRecordDrag(const PointerEvent &event)
{
    // Where the button came up counts, wherever the last motion was.
    if (recordDrag.dragging)
        DragRecord(event);
    RecordDragging ended = std::exchange(recordDrag, {});
    if (!ended.dragging)
        return false;
    backend->SetPointerShape(PointerShape::Arrow);
    needsSync = true;
    // The drop may close windows, this one among them: nothing of the drag is used after it.
    if (ended.over && ended.answer != DOR_NEVERDROP)
        win::host::DropRecord(*ended.over);
    return true;
}

void Screen::Impl::CancelRecordDrag()
{
    if (!recordDrag.dragging)
        return;
    recordDrag = {};
    backend->SetPointerShape(PointerShape::Arrow);
    needsSync = true;
}

void Screen::Impl::AddDragOutline(HWND window, std::vector<DisplayItem> &items) const
{
    if (!recordDrag.dragging || recordDrag.window != window)
        return;
    DisplayItem outline;
    outline.kind = ItemKind::DragOutline;
    outline.hwnd = recordDrag.container;
    outline.index = recordDrag.index;
    outline.rect = {recordDrag.within.x - recordDrag.grab.x,
                    recordDrag.within.y - recordDrag.grab.y, recordDrag.cell.cx,
                    recordDrag.cell.cy};
    items.push_back(outline);
}

} // namespace screen
