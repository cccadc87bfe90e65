#include "screen/record_grid.h"

#include <algorithm>

namespace screen {
namespace {

int ColumnsIn(int width, int cellWidth)
{
    return std::max(1, (width - kCellGap) / (cellWidth + kCellGap));
}

} // namespace

RecordGrid::RecordGrid(Rect area, LONG count, LONG top, const LayoutSizes &sizes)
    : area_(area), count_(std::max<LONG>(count, 0)), cellWidth_(sizes.cellWidth),
      cellHeight_(sizes.cellHeight)
{
    int pitch = cellHeight_ + kCellGap;
    int height = area.cy - kCellGap;
    pageRows_ = std::max(1, height / pitch);
    shownRows_ = std::max(0, (height + pitch - 1) / pitch);
    columns_ = ColumnsIn(area.cx, cellWidth_);
    rows_ = static_cast<int>((count_ + columns_ - 1) / columns_);
    if (rows_ > pageRows_) {
        // The bar takes its width from the records, which may then need a row more.
        scrollBar_ = true;
        columns_ = ColumnsIn(area.cx - kScrollBarWidth, cellWidth_);
        rows_ = static_cast<int>((count_ + columns_ - 1) / columns_);
    }
    topRow_ = std::clamp(static_cast<int>(std::max<LONG>(top, 0) / columns_), 0, LastTopRow());
}

LONG RecordGrid::FirstShown() const
{
    return std::min<LONG>(count_, static_cast<LONG>(topRow_) * columns_);
}

LONG RecordGrid::EndShown() const
{
    return std::min<LONG>(count_, static_cast<LONG>(topRow_ + shownRows_) * columns_);
}

Rect RecordGrid::Cell(LONG index) const
{
    int column = static_cast<int>(index % columns_);
    int row = RowOf(index) - topRow_;
    return {area_.x + kCellGap + column * (cellWidth_ + kCellGap),
            area_.y + kCellGap + row * (cellHeight_ + kCellGap), cellWidth_, cellHeight_};
}

LONG RecordGrid::RecordOfRow(int row) const
{
    return std::clamp<LONG>(static_cast<LONG>(row) * columns_, 0, std::max<LONG>(count_ - 1, 0));
}

int RecordGrid::LastTopRow() const
{
    return std::max(0, rows_ - pageRows_);
}

int RecordGrid::TopRowShowing(LONG index) const
{
    int row = RowOf(index);
    if (row < topRow_)
        return row;
    if (row >= topRow_ + pageRows_)
        return std::min(row - pageRows_ + 1, LastTopRow());
    return topRow_;
}

Rect RecordGrid::Trough() const
{
    return {area_.x + area_.cx - kScrollBarWidth, area_.y, kScrollBarWidth, area_.cy};
}

Rect RecordGrid::Thumb() const
{
    Rect trough = Trough();
    int height = std::clamp(rows_ ? trough.cy * pageRows_ / rows_ : trough.cy,
                            std::min(kMinimumThumb, trough.cy), trough.cy);
    int travel = trough.cy - height;
    int last = LastTopRow();
    int y = last ? travel * topRow_ / last : 0;
    return {trough.x, trough.y + y, trough.cx, height};
}

int RecordGrid::TopRowForThumbAt(int y) const
{
    Rect trough = Trough();
    int travel = trough.cy - Thumb().cy;
    if (travel <= 0)
        return 0;
    int last = LastTopRow();
    // To the nearest row, so that the thumb lands where the pointer put it.
    return std::clamp(((y - trough.y) * last + travel / 2) / travel, 0, last);
}

} // namespace screen
