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
    layout.button = box->button;
    layout.buttonText = TextOf(box->button);
    std::vector<std::string> lines = m.WrapLines(TextOf(box->text), kLineChars * m.CharWidth());
    int widest = 0;
    for (const std::string &line : lines)
        widest = std::max(widest, m.TextWidth(line) + 2 * kTextIndent);
    int buttonWidth =
        std::max(kButtonChars * m.CharWidth(), m.TextWidth(layout.buttonText) + 4 * kTextIndent);
    // Wide enough for the caption too, so that the title bar shows it whole.
    int caption = m.TextWidth(TextOf(frame)) + 4 * kTextIndent;
    int inside = std::max({widest, buttonWidth, caption});

    int top = kBorder + (titled ? sizes.titleBar : 0) + kMargin;
    for (std::string &line : lines) {
        layout.lines.push_back({std::move(line), {kBorder + kMargin, top, inside, m.LineHeight()}});
        top += m.LineHeight();
    }
    int width = inside + 2 * kMargin + 2 * kBorder;
    layout.buttonRect = {(width - buttonWidth) / 2, top + kMargin, buttonWidth, sizes.dropDown};
    layout.size = {width, layout.buttonRect.y + layout.buttonRect.cy + kMargin + kBorder};
    return layout;
}

} // namespace screen
