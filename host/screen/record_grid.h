// Where a container's records lie: rows of cells as many to a row as the container's width
// allows, scrolled by whole rows, and a vertical scroll bar beside them when not every row fits.
// A record the user left somewhere keeps that place; the others fill the cells in order, passing
// over every cell a placed record covers. Drawing, hit-testing and the keys that move through
// the records all count from this.
#pragma once

#include <utility>
#include <vector>

#include "base/types.h"
#include "screen/geometry.h"
#include "screen/layout_sizes.h"
#include "win/win.h"

namespace screen {

inline constexpr int kScrollBarWidth = 16;
inline constexpr int kMinimumThumb = 20; // a thumb short enough to be lost is drawn this tall

class RecordGrid {
  public:
    // A record's index and its place in the contents (see win::host::ContainerRecord::place).
    using Placed = std::pair<LONG, POINTL>;

    // `count` records in `area`, scrolled so that the row of record `top` is the top row shown
    // (as far as the rows after it fill the area); `placed`, in order of index, keep their places.
    RecordGrid(Rect area, LONG count, LONG top, const LayoutSizes &sizes,
               std::vector<Placed> placed = {});

    int Columns() const { return columns_; }
    // The rows that fit whole: what a page is.
    int PageRows() const { return pageRows_; }
    int TopRow() const { return topRow_; }
    // How far the records are scrolled up, in pixels.
    int ScrolledBy() const { return topRow_ * (cellHeight_ + kCellGap); }
    bool HasScrollBar() const { return scrollBar_; }

    // The records laid out in rows that are drawn, [FirstShown, EndShown): those in the rows that
    // begin inside the area. Placed records among them are not drawn by this range: see
    // PlacedShown.
    LONG FirstShown() const;
    LONG EndShown() const;
    // The placed records whose cells reach into the area.
    std::vector<LONG> PlacedShown() const;
    bool IsPlaced(LONG index) const;
    Rect Cell(LONG index) const;
    int RowOf(LONG index) const;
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
    // Lays the records out for a width of `width` pixels.
    void Layout(int width);
    // The cells (row-major numbers) that placed records cover, in order.
    std::vector<LONG> CoveredCells() const;
    // Of the records in rows: the `n`th one's cell, and how many lie before a cell.
    LONG CellOfRowRecord(LONG n) const;
    LONG RowRecordsBefore(LONG cell) const;
    // A record's number among the records in rows, and the record of such a number.
    LONG RowRecordOf(LONG index) const;
    LONG IndexOfRowRecord(LONG n) const;
    Rect CellAt(int column, int row) const;

    Rect area_;
    LONG count_;
    int cellWidth_, cellHeight_;
    std::vector<Placed> placed_;
    std::vector<LONG> covered_;
    int columns_ = 1, rows_ = 0, pageRows_ = 1, shownRows_ = 0, topRow_ = 0;
    bool scrollBar_ = false;
};

} // namespace screen
