#include "screen/message_box_layout.h"

#include <algorithm>

#include "screen/display_text.h"
#include "screen/layout_sizes.h"
#include "win/win_host.h"

namespace screen {
namespace {

constexpr int kMargin = 12;      // around the text and the button
constexpr int kLineChars = 50;   // the longest line, in average characters
constexpr int kButtonChars = 10; // the narrowest button, in average characters

std::string TextOf(HWND hwnd)
{
    auto info = win::host::QueryWindowInfo(hwnd);
    return info ? DisplayText(info->text) : std::string();
}

} // namespace

std::optional<MessageBoxLayout> LayOutMessageBox(HWND frame, const TextMetrics &m, bool titled)
{
    auto box = win::host::QueryMessageBox(frame);
    if (!box)
        return std::nullopt;
    LayoutSizes sizes(m);
    MessageBoxLayout layout;
    layout.textWindow = box->text;
    std::vector<std::string> lines = m.WrapLines(TextOf(box->text), kLineChars * m.CharWidth());
    int widest = 0;
    for (const std::string &line : lines)
        widest = std::max(widest, m.TextWidth(line) + 2 * kTextIndent);
    // The buttons are as wide as each other, so that none looks the one to press.
    int buttonWidth = kButtonChars * m.CharWidth();
    for (HWND button : box->buttons) {
        layout.buttons.push_back({button, TextOf(button), {}});
        buttonWidth =
            std::max(buttonWidth, m.TextWidth(layout.buttons.back().text) + 4 * kTextIndent);
    }
    int count = static_cast<int>(layout.buttons.size());
    int row = count * buttonWidth + (count - 1) * kMargin;
    // Wide enough for the caption too, so that the title bar shows it whole.
    int caption = m.TextWidth(TextOf(frame)) + 4 * kTextIndent;
    int inside = std::max({widest, row, caption});

    int top = kBorder + (titled ? sizes.titleBar : 0) + kMargin;
    for (std::string &line : lines) {
        layout.lines.push_back({std::move(line), {kBorder + kMargin, top, inside, m.LineHeight()}});
        top += m.LineHeight();
    }
    int width = inside + 2 * kMargin + 2 * kBorder;
    int x = (width - row) / 2;
    for (MessageBoxLayout::Button &button : layout.buttons) {
        button.rect = {x, top + kMargin, buttonWidth, sizes.dropDown};
        x += buttonWidth + kMargin;
    }
    layout.size = {width, top + kMargin + sizes.dropDown + kMargin + kBorder};
    return layout;
}

} // namespace screen
