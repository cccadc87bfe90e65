#include "page_drawing.h"

#include <algorithm>
#include <cmath>

#include "base/display_width.h"
#include "base/printable_text.h"
#include "win/win_host.h"

namespace desktop
{
namespace
{

constexpr double kUnitsPerColumn = 4;
constexpr double kUnitsPerRow = 8;

int Cells(double units, double perCell)
{
    return static_cast<int>(std::lround(units / perCell));
}

// A rectangle in cells: rows from the top of the page, columns from its left.
struct CellRect {
    int top, left, bottom, right; // inclusive
};

CellRect ToCells(const win::host::WindowInfo &item, LONG pageHeight)
{
    return {Cells(pageHeight - item.y - item.cy, kUnitsPerRow), Cells(item.x, kUnitsPerColumn),
            Cells(pageHeight - item.y, kUnitsPerRow) - 1,
            Cells(item.x + item.cx, kUnitsPerColumn) - 1};
}

// Character cells, as a terminal has them: a wide letter takes two, the second of which is
// marked as its continuation and prints as nothing.
class Canvas
{
  public:
    Canvas(int rows, int columns) : rows_(rows, std::vector<Cell>(columns)) {}

    // Text from (row, column) on, cut before a letter that would pass the end of the item
    // (`last`) or of the canvas.
    void Text(int row, int column, const std::string &text, int last)
    {
        if (row < 0 || row >= static_cast<int>(rows_.size()))
            return;
        std::vector<Cell> &line = rows_[row];
        last = std::min(last, static_cast<int>(line.size()) - 1);
        int at = column;
        for (const text::Glyph &glyph : text::Glyphs(text)) {
            if (glyph.width == 0)
                continue; // a mark on nothing has no cell to go in
            if (at + glyph.width - 1 > last)
                break;
            if (at >= 0) {
                for (int i = 0; i < glyph.width; ++i)
                    Clear(line, at + i);
                line[at].text = glyph.bytes;
                for (int i = 1; i < glyph.width; ++i)
                    line[at + i].continuation = true;
            }
            at += glyph.width;
        }
    }

    // A group box: a frame with its title in the top edge.
    void Box(const CellRect &r, const std::string &title)
    {
        if (r.bottom <= r.top || r.right <= r.left)
            return;
        std::string edge = "+" + std::string(r.right - r.left - 1, '-') + "+";
        Text(r.top, r.left, edge, r.right);
        Text(r.bottom, r.left, edge, r.right);
        for (int row = r.top + 1; row < r.bottom; ++row) {
            Text(row, r.left, "|", r.right);
            Text(row, r.right, "|", r.right);
        }
        if (!title.empty())
            Text(r.top, r.left + 2, " " + title + " ", r.right - 2);
    }

    std::vector<std::string> Framed() const
    {
        std::size_t width = rows_.empty() ? 0 : rows_.front().size();
        std::vector<std::string> lines{"+" + std::string(width, '-') + "+"};
        for (const std::vector<Cell> &row : rows_) {
            std::string line = "|";
            for (const Cell &cell : row)
                if (!cell.continuation)
                    line += cell.text;
            lines.push_back(line + "|");
        }
        lines.push_back(lines.front());
        return lines;
    }

  private:
    struct Cell {
        std::string text = " ";
        bool continuation = false;
    };

    // Empties a cell; a wide letter that covers it goes as a whole, its other cell blank.
    static void Clear(std::vector<Cell> &line, int at)
    {
        int first = at;
        while (first > 0 && line[first].continuation)
            --first;
        for (int i = first;
             i < static_cast<int>(line.size()) && (i == first || line[i].continuation); ++i)
            line[i] = Cell{};
    }

    std::vector<std::vector<Cell>> rows_;
};

bool IsGroupBox(const win::host::WindowInfo &item)
{
    return item.className == WC_STATIC && (item.style & 0x000F) == SS_GROUPBOX;
}

// What one control shows in its top row.
std::string Face(const win::host::WindowInfo &item, int width)
{
    std::string shown = text::Printable(item.text);
    if (item.className == WC_BUTTON) {
        ULONG kind = item.style & 0x000F;
        if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
            auto state = win::host::QueryCheckState(item.hwnd);
            return std::string(state && *state == 1 ? "[x] " : "[ ] ") + shown;
        }
        return "[ " + shown + " ]";
    }
    if (item.className == WC_COMBOBOX) {
        // A drop-down list shows its text and its button; the list itself is rolled up.
        std::string face = "[" + shown;
        int fill = std::max(width - 4 - static_cast<int>(text::DisplayWidth(shown)), 1);
        return face + std::string(fill, ' ') + "|v]";
    }
    return shown;
}

} // namespace

std::vector<std::string> DrawPage(HWND page)
{
    auto frame = win::host::QueryWindowInfo(page);
    if (!frame)
        return {};
    Canvas canvas(std::max(Cells(frame->cy, kUnitsPerRow), 1),
                  std::max(Cells(frame->cx, kUnitsPerColumn), 1));
    std::vector<win::host::WindowInfo> items;
    for (HWND child : win::host::QueryChildren(page))
        if (auto info = win::host::QueryWindowInfo(child); info && (info->style & WS_VISIBLE))
            items.push_back(*info);
    // Group boxes first: what lies inside them is drawn over their space.
    std::stable_partition(items.begin(), items.end(), IsGroupBox);
    for (const auto &item : items) {
        CellRect cells = ToCells(item, frame->cy);
        if (IsGroupBox(item))
            canvas.Box(cells, text::Printable(item.text));
        else
            canvas.Text(cells.top, cells.left, Face(item, cells.right - cells.left + 1),
                        cells.right);
    }
    return canvas.Framed();
}

} // namespace desktop
