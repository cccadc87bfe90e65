// Where a container's records lie: rows of cells as many to a row as the container's width
// allows, scrolled by whole rows, and a vertical scroll bar beside them when not every row fits.
// Drawing, hit-testing and the keys that move through the records all count from this.
#pragma once

#include "base/types.h"
#include "screen/geometry.h"
#include "screen/layout_sizes.h"

namespace screen {

inline constexpr int kScrollBarWidth = 16;
inline constexpr int kMinimumThumb = 20; // a thumb short enough to be lost is drawn this tall

class RecordGrid {
  public:
    // `count` records in `area`, scrolled so that the row of record `top` is the top row shown
    // (as far as the rows after it fill the area).
    RecordGrid(Rect area, LONG count, LONG top, const LayoutSizes &sizes);

    int Columns() const { return columns_; }
    // The rows that fit whole: what a page is.
    int PageRows() const { return pageRows_; }
    int TopRow() const { return topRow_; }
    bool HasScrollBar() const { return scrollBar_; }

    // The records drawn, [FirstShown, EndShown): the rows that begin inside the area.
    LONG FirstShown() const;
    LONG EndShown() const;
    Rect Cell(LONG index) const;
    int RowOf(LONG index) const { return static_cast<int>(index / columns_); }
    // The first record of a row, for scrolling to it.
    LONG RecordOfRow(int row) const;
    int LastTopRow() const;
    // The top row that brings the record wholly into sight with the least scrolling.
    int TopRowShowing(LONG index) const;

    Rect Trough() const;
    Rect Thumb() const;
    // The top row that puts the thumb's top edge at `y` (on the trough's scale).
    int TopRowForThumbAt(int y) const;

  private:
    Rect area_;
    LONG count_;
    int cellWidth_, cellHeight_;
    int columns_ = 1, rows_ = 0, pageRows_ = 1, shownRows_ = 0, topRow_ = 0;
    bool scrollBar_ = false;
};

} // namespace screen
