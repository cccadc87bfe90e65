// Where an entry field's characters, selection and cursor lie on the screen. The text scrolls
// only as far as the cursor needs: while the cursor is in sight nothing moves, and as much of the
// text shows as the field has room for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "screen/geometry.h"
#include "screen/text_metrics.h"
#include "win/win_host.h"

namespace screen {

class EntryLayout {
  public:
    // The field `info` painted in `box`.
    EntryLayout(const win::host::EntryFieldInfo &info, Rect box, const TextMetrics &metrics);

    Rect TextArea() const { return area_; }
    // What the field shows (asterisks for a hidden text), and where its first character starts,
    // left of the text area when the text is scrolled.
    const std::string &Shown() const { return shown_; }
    int Origin() const { return area_.x - scroll_; }
    // The selected part within the text area; empty when nothing is selected.
    Rect Selection() const;
    Rect Cursor() const;
    // The position of the text (a byte offset, between characters) nearest to x.
    std::size_t PositionAt(int x) const;

  private:
    int XOf(std::size_t position) const; // from the first character's start

    Rect area_;
    std::string shown_;
    std::vector<std::size_t> positions_; // every position between characters, in order
    std::vector<int> xs_;                // and where each lies
    std::size_t anchor_ = 0, cursor_ = 0;
    int scroll_ = 0;
};

} // namespace screen
