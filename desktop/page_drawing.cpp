#include "page_drawing.h"

#include <algorithm>
#include <cmath>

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

class Canvas
{
  public:
    Canvas(int rows, int columns) : rows_(rows, std::string(columns, ' ')) {}

    // Text from (row, column) on, cut at the end of the item (`last`) and of the canvas.
    void Text(int row, int column, const std::string &text, int last)
    {
        if (row < 0 || row >= static_cast<int>(rows_.size()))
            return;
        std::string &line = rows_[row];
        for (std::size_t i = 0; i < text.size(); ++i) {
            int at = column + static_cast<int>(i);
            if (at > last || at >= static_cast<int>(line.size()))
                break;
            if (at >= 0)
                line[at] = text[i];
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
        for (const std::string &row : rows_)
            lines.push_back("|" + row + "|");
        lines.push_back(lines.front());
        return lines;
    }

  private:
    std::vector<std::string> rows_;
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
        int fill = std::max(width - 4 - static_cast<int>(shown.size()), 1);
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
