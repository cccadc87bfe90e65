// The pointer in an entry field: a click places the cursor (with Shift it extends the selection),
// a drag selects, a double-click selects a word, and the middle button pastes the primary
// selection where it is pressed, as X programs do.
#include "screen/entry_layout.h"
#include "screen/screen_impl.h"

namespace screen {
namespace {

constexpr unsigned long kDoubleClickMs = 500;

// The field's text as it is laid out in the window now.
std::optional<EntryLayout> LayoutOf(const Surface &surface, HWND field, const TextMetrics &metrics)
{
    auto info = win::host::QueryEntryField(field);
    if (!info)
        return std::nullopt;
    for (const DisplayItem &item : surface.painted)
        if (item.kind == ItemKind::EntryField && item.hwnd == field)
            return EntryLayout(*info, item.rect, metrics);
    return std::nullopt;
}

} // namespace

void Screen::Impl::PressInEntry(const PointerEvent &event, const DisplayItem &hit)
{
    Surface *surface = Find(event.window);
    auto layout = surface ? LayoutOf(*surface, hit.hwnd, metrics) : std::nullopt;
    if (!layout)
        return;
    std::size_t at = layout->PositionAt(event.x);
    if (event.button == kMiddleButton) {
        win::host::PastePrimary(hit.hwnd, at);
        return;
    }
    if (event.button != kLeftButton)
        return;
    bool twice =
        lastEntryClick.field == hit.hwnd && event.time - lastEntryClick.time <= kDoubleClickMs;
    if (twice) {
        lastEntryClick = {};
        win::host::SelectEntryWord(hit.hwnd, at);
        return;
    }
    lastEntryClick = {hit.hwnd, event.time};
    auto field = win::host::QueryEntryField(hit.hwnd);
    std::size_t anchor = field && virtualDown[VK_SHIFT] > 0 ? field->anchor : at;
    win::host::SelectEntryText(hit.hwnd, anchor, at);
    entryDrag = {hit.hwnd, anchor};
}

void Screen::Impl::DragInEntry(const PointerEvent &event)
{
    Surface *surface = Find(event.window);
    auto layout = surface ? LayoutOf(*surface, entryDrag.field, metrics) : std::nullopt;
    if (!layout) {
        entryDrag = {};
        return;
    }
    win::host::SelectEntryText(entryDrag.field, entryDrag.anchor, layout->PositionAt(event.x));
}

} // namespace screen
