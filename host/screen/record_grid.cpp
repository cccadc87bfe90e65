/*
 * Lays records out in rows of equal cells, around records placed freely at points of their own,
 * and answers where each one is, which are in sight and how the scroll bar stands. It converts
 * between three countings: a record's index, its number among the records not placed, and its
 * cell, where cells covered by placed records are skipped. The constructor settles columns,
 * covered cells, rows and then the top row, and the const methods read these. The placed records
 * must come sorted by index without duplicates, as the lookups rely on that order.
 */
#include "screen/record_grid.h"

#include <algorithm>

namespace screen {
namespace {

int ColumnsIn(int width, int cellWidth)
{
    return std::max(1, (width - kCellGap) / (cellWidth + kCellGap));
}

} // namespace

RecordGrid::RecordGrid(Rect area, LONG count, LONG top, const LayoutSizes &sizes,
                       std::vector<Placed> placed)
    : area_(area), count_(std::max<LONG>(count, 0)), cellWidth_(sizes.cellWidth),
      cellHeight_(sizes.cellHeight), placed_(std::move(placed))
{
    // Indexes out of range must go first, because Layout subtracts the number of placed records
    // from the count.
    std::erase_if(placed_, [&](const Placed &p) { return p.first < 0 || p.first >= count_; });
    int pitch = cellHeight_ + kCellGap;
    int height = area.cy - kCellGap;
    // Whole rows set the scrolling, while rows cut off at the bottom are still shown: a height of
    // 250 with a pitch of 100 gives 2 and 3.
    pageRows_ = std::max(1, height / pitch);
    shownRows_ = std::max(0, (height + pitch - 1) / pitch);
    Layout(area.cx);
    if (rows_ > pageRows_) {
        // The bar takes its width from the records, which may then need a row more.
        scrollBar_ = true;
        // Fewer columns change which cells are covered, so the whole layout is done again.
        Layout(area.cx - kScrollBarWidth);
    }
    // RowOf needs the final columns, so this comes last.
    topRow_ = std::clamp(RowOf(std::max<LONG>(top, 0)), 0, LastTopRow());
}

void RecordGrid::Layout(int width)
{
    columns_ = ColumnsIn(width, cellWidth_);
    // Uses columns_ just set, and CellOfRowRecord below uses the result, so the order matters.
    covered_ = CoveredCells();
    LONG inRows = count_ - static_cast<LONG>(placed_.size());
    // The last row record's cell decides: with 4 columns, 10 such records and cells 2, 5 and 6
    // covered, record 9 lands in cell 12, which makes 4 rows instead of 3.
    rows_ = inRows > 0 ? static_cast<int>(CellOfRowRecord(inRows - 1) / columns_) + 1 : 0;
    // The rows reach down to the lowest placed record too, so that it can be scrolled to.
    int pitch = cellHeight_ + kCellGap;
    for (const auto &[index, at] : placed_)
        rows_ = std::max(rows_, static_cast<int>((at.y + cellHeight_ + pitch - 1) / pitch));
}

std::vector<LONG> RecordGrid::CoveredCells() const
{
    std::vector<LONG> covered;
    int pitchX = cellWidth_ + kCellGap, pitchY = cellHeight_ + kCellGap;
    for (const auto &[index, at] : placed_) {
        Rect cell = {static_cast<int>(at.x), static_cast<int>(at.y), cellWidth_, cellHeight_};
        // The range of rows is taken generously by one on both sides; the overlap test below
        // decides, and cells that only touch do not count.
        int firstRow = std::max(0, static_cast<int>(at.y) / pitchY - 1);
        int lastRow = std::max(0, static_cast<int>(at.y + cellHeight_) / pitchY + 1);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = 0; column < columns_; ++column) {
                Rect slot = {kCellGap + column * pitchX, kCellGap + row * pitchY, cellWidth_,
                             cellHeight_};
                if (slot.x < cell.x + cell.cx && cell.x < slot.x + slot.cx &&
                    slot.y < cell.y + cell.cy && cell.y < slot.y + slot.cy)
                    covered.push_back(static_cast<LONG>(row) * columns_ + column);
            }
    }
    std::sort(covered.begin(), covered.end());
    // Two placed records may cover one cell, and counting it twice would push later records a cell
    // too far.
    covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
    return covered;
}

// Relies on covered_ being ascending: with cells 1 and 2 covered, record 1 moves to 2 and then to
// 3.
LONG RecordGrid::CellOfRowRecord(LONG n) const
{
    LONG cell = n;
    for (LONG taken : covered_)
        if (taken <= cell)
            ++cell;
        else
            break;
    return cell;
}

// Counts the free cells before `cell`, which is also the number of the first row record at or
// after it: with 1 and 2 covered, cell 4 gives 2.
LONG RecordGrid::RowRecordsBefore(LONG cell) const
{
    auto covered = std::lower_bound(covered_.begin(), covered_.end(), cell) - covered_.begin();
    return cell - static_cast<LONG>(covered);
}

// Meaningful only for a record that is not placed: with 0 and 3 placed, index 5 is row record 3,
// and IndexOfRowRecord turns 3 back into 5.
LONG RecordGrid::RowRecordOf(LONG index) const
{
    auto before = std::lower_bound(placed_.begin(), placed_.end(), index,
                                   [](const Placed &p, LONG i) { return p.first < i; }) -
                  placed_.begin();
    return index - static_cast<LONG>(before);
}

LONG RecordGrid::IndexOfRowRecord(LONG n) const
{
    LONG index = n;
    for (const auto &[placed, at] : placed_)
        if (placed <= index)
            ++index;
        else
            break;
    // A number past the last record gives count_, which serves as the end of a range.
    return std::min(index, count_);
}

bool RecordGrid::IsPlaced(LONG index) const
{
    return std::binary_search(placed_.begin(), placed_.end(), Placed{index, {}},
                              [](const Placed &a, const Placed &b) { return a.first < b.first; });
}

LONG RecordGrid::FirstShown() const
{
    return IndexOfRowRecord(RowRecordsBefore(static_cast<LONG>(topRow_) * columns_));
}

// One past the last record in the rows shown, a row partly in sight included. Indexes of placed
// records may lie between FirstShown and this end, though they are drawn elsewhere.
LONG RecordGrid::EndShown() const
{
    return IndexOfRowRecord(RowRecordsBefore(static_cast<LONG>(topRow_ + shownRows_) * columns_));
}

std::vector<LONG> RecordGrid::PlacedShown() const
{
    std::vector<LONG> shown;
    for (const auto &[index, at] : placed_) {
        Rect cell = Cell(index);
        if (cell.y < area_.y + area_.cy && cell.y + cell.cy > area_.y)
            shown.push_back(index);
    }
    return shown;
}

Rect RecordGrid::CellAt(int column, int row) const
{
    return {area_.x + kCellGap + column * (cellWidth_ + kCellGap),
            area_.y + kCellGap + row * (cellHeight_ + kCellGap), cellWidth_, cellHeight_};
}

// The result is in the coordinates of area_ with scrolling taken off, so a record out of sight
// gets a rectangle outside the area.
Rect RecordGrid::Cell(LONG index) const
{
    auto placed = std::lower_bound(placed_.begin(), placed_.end(), index,
                                   [](const Placed &p, LONG i) { return p.first < i; });
    if (placed != placed_.end() && placed->first == index)
        return {area_.x + static_cast<int>(placed->second.x),
                area_.y + static_cast<int>(placed->second.y) - ScrolledBy(), cellWidth_,
                cellHeight_};
    LONG cell = CellOfRowRecord(RowRecordOf(index));
    return CellAt(static_cast<int>(cell % columns_), static_cast<int>(cell / columns_) - topRow_);
}

int RecordGrid::RowOf(LONG index) const
{
    for (const auto &[placed, at] : placed_)
        if (placed == index)
            return static_cast<int>(at.y / (cellHeight_ + kCellGap));
    return static_cast<int>(CellOfRowRecord(RowRecordOf(index)) / columns_);
}

LONG RecordGrid::RecordOfRow(int row) const
{
    LONG index = IndexOfRowRecord(RowRecordsBefore(static_cast<LONG>(row) * columns_));
    // An empty grid gives 0, so the result is not proof that a record exists.
    return std::clamp<LONG>(index, 0, std::max<LONG>(count_ - 1, 0));
}

int RecordGrid::LastTopRow() const
{
    return std::max(0, rows_ - pageRows_);
}

// Scrolls as little as possible: with 3 rows to a page and top row 2, a record in row 6 gives 4,
// which makes it the last whole row.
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
    // A trough of 200 with 5 of 20 rows to a page gives 50, unless the minimum is larger. The
    // inner min keeps the clamp's bounds in order when the trough is shorter than that minimum.
    int height = std::clamp(rows_ ? trough.cy * pageRows_ / rows_ : trough.cy,
                            std::min(kMinimumThumb, trough.cy), trough.cy);
    int travel = trough.cy - height;
    int last = LastTopRow();
    int y = last ? travel * topRow_ / last : 0;
    return {trough.x, trough.y + y, trough.cx, height};
}

// Turns Thumb around; `y` is where the thumb's top should be, not the pointer itself. With a
// travel of 150 and a last top row of 15, 34 below the trough's top gives row 3 and 35 gives row
// 4.
int RecordGrid::TopRowForThumbAt(int y) const
{
    Rect trough = Trough();
    int travel = trough.cy - Thumb().cy;
    // A thumb that fills the trough cannot move, and the division below would be by zero.
    if (travel <= 0)
        return 0;
    int last = LastTopRow();
    // To the nearest row, so that the thumb lands where the pointer put it.
    return std::clamp(((y - trough.y) * last + travel / 2) / travel, 0, last);
}

} // namespace screen
