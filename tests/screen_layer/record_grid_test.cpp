// Where a container's records lie when the user left some of them at places of their own: those
// keep their places, and the others fill the cells in order around them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screen/layout_sizes.h"
#include "screen/record_grid.h"
#include "screen/text_metrics.h"

namespace {

using screen::kCellGap;
using screen::RecordGrid;
using screen::Rect;

class RecordGridTest : public ::testing::Test {
  protected:
    screen::TextMetrics metrics;
    screen::LayoutSizes sizes{metrics};
    int pitchX = sizes.cellWidth + kCellGap, pitchY = sizes.cellHeight + kCellGap;
    // Three columns and four rows, at (10, 20).
    Rect area = {10, 20, kCellGap + 3 * pitchX, kCellGap + 4 * pitchY};

    Rect CellAt(int column, int row) const
    {
        return {area.x + kCellGap + column * pitchX, area.y + kCellGap + row * pitchY,
                sizes.cellWidth, sizes.cellHeight};
    }
    POINTL PlaceOf(int column, int row, int dx = 0, int dy = 0) const
    {
        return {kCellGap + column * pitchX + dx, kCellGap + row * pitchY + dy};
    }
};

TEST_F(RecordGridTest, RecordsWithoutAPlaceFillTheCellsThePlacedOnesLeaveFree)
{
    struct Case {
        const char *name;
        std::vector<RecordGrid::Placed> placed;
        std::vector<std::pair<int, int>> cells; // of records 0 to 4: column and row
    } cases[] = {
        {"none placed", {}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"the first on the second cell",
         {{0, PlaceOf(1, 0)}},
         {{1, 0}, {0, 0}, {2, 0}, {0, 1}, {1, 1}}},
        // Half over two cells: both are taken.
        {"the third across two cells",
         {{2, PlaceOf(0, 1, pitchX / 2, 0)}},
         {{0, 0}, {1, 0}, {-1, -1}, {2, 0}, {2, 1}}},
        {"two, one below the rows",
         {{1, PlaceOf(0, 0, 3, 4)}, {4, PlaceOf(2, 3)}},
         {{1, 0}, {-1, -1}, {2, 0}, {0, 1}, {2, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordGrid grid(area, 5, 0, sizes, c.placed);
        for (const auto &[index, at] : c.placed) {
            EXPECT_TRUE(grid.IsPlaced(index));
            EXPECT_EQ(grid.Cell(index),
                      (Rect{area.x + static_cast<int>(at.x), area.y + static_cast<int>(at.y),
                            sizes.cellWidth, sizes.cellHeight}));
        }
        for (LONG i = 0; i < 5; ++i) {
            auto [column, row] = c.cells[static_cast<std::size_t>(i)];
            if (column >= 0 && !grid.IsPlaced(i)) {
                EXPECT_EQ(grid.Cell(i), CellAt(column, row)) << "record " << i;
            }
        }
        EXPECT_FALSE(grid.HasScrollBar());
    }
}

TEST_F(RecordGridTest, APlacedRecordBelowTheRowsIsScrolledToAndMovesWithThem)
{
    // Twelve records fill the four rows; the last is placed ten rows down.
    RecordGrid top(area, 12, 0, sizes, {{11, PlaceOf(1, 10)}});
    ASSERT_TRUE(top.HasScrollBar());
    EXPECT_GE(top.LastTopRow(), 7) << "the placed record cannot be scrolled into sight";
    EXPECT_TRUE(top.PlacedShown().empty());
    EXPECT_EQ(top.RowOf(11), 10);
    RecordGrid scrolled(area, 12, 11, sizes, {{11, PlaceOf(1, 10)}});
    EXPECT_EQ(scrolled.TopRow(), scrolled.TopRowShowing(11));
    EXPECT_EQ(scrolled.PlacedShown(), std::vector<LONG>{11});
    Rect cell = scrolled.Cell(11);
    EXPECT_GE(cell.y, area.y);
    EXPECT_LE(cell.y + cell.cy, area.y + area.cy);
    // The rows of the other records are scrolled away: none of them is drawn.
    EXPECT_EQ(scrolled.FirstShown(), 12);
    EXPECT_EQ(scrolled.EndShown(), 12);
}

} // namespace
