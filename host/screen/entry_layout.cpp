/*
 * Lays the text out once, in the constructor, as two parallel arrays: byte offsets between
 * characters and the pixel x of each. Selection, Cursor and PositionAt look up in these and use
 * Origin to convert to or from window coordinates.
 */
#include "screen/entry_layout.h"

#include <algorithm>
#include <cstdlib>

#include "base/utf8.h"
#include "screen/display_text.h"
#include "screen/layout_sizes.h"

namespace screen {

EntryLayout::EntryLayout(const win::host::EntryFieldInfo &info, Rect box,
                         const TextMetrics &metrics)
    : area_{box.x + kTextIndent, box.y + 2, std::max(box.cx - 2 * kTextIndent, 1),
            std::max(box.cy - 4, 1)},
      anchor_(info.anchor), cursor_(info.cursor)
{
    std::string_view text = info.text;
    positions_.push_back(0);
    xs_.push_back(0);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = text::DecodeUtf8(text.substr(at)).length;
        // One character may become several in shown_, yet it adds a single position, still an
        // offset into the original text.
        shown_ += info.unreadable ? "*" : DisplayText(text.substr(at, length));
        at += length;
        positions_.push_back(at);
        xs_.push_back(metrics.TextWidth(shown_));
    }
    // The cursor is a pixel wide: at the text's end it needs that pixel.
    int room = area_.cx - 1;
    int cursorX = XOf(cursor_);
    // With room 99 and text 150 wide, a cursor at 120 scrolls by 51, which shows the text's end;
    // one at 30 scrolls by 30 and sits at the left edge.
    scroll_ = std::min(cursorX, std::max(0, xs_.back() - room));
    scroll_ = std::max(scroll_, cursorX - room);
}

int EntryLayout::XOf(std::size_t position) const
{
    // An offset inside a multi-byte character takes the next boundary; one past the end takes the
    // text's end.
    auto at = std::lower_bound(positions_.begin(), positions_.end(), position);
    return at == positions_.end() ? xs_.back() : xs_[at - positions_.begin()];
}

Rect EntryLayout::Selection() const
{
    int from = Origin() + XOf(std::min(anchor_, cursor_));
    int to = Origin() + XOf(std::max(anchor_, cursor_));
    from = std::max(from, area_.x);
    to = std::min(to, area_.x + area_.cx);
    if (to <= from)
        return {};
    return {from, area_.y, to - from, area_.cy};
}

Rect EntryLayout::Cursor() const
{
    return {Origin() + XOf(cursor_), area_.y, 1, area_.cy};
}

std::size_t EntryLayout::PositionAt(int x) const
{
    int within = x - Origin();
    std::size_t best = 0;
    // Halfway between two positions the earlier wins.
    for (std::size_t i = 1; i < xs_.size(); ++i)
        if (std::abs(xs_[i] - within) < std::abs(xs_[best] - within))
            best = i;
    return positions_[best];
}

} // namespace screen
