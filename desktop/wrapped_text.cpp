/*
 * Breaks text to a terminal's width: Wrapped cuts it at newlines and hands each line to
 * WrappedLine, which refills it word by word, counting display columns rather than bytes.
 */
#include "wrapped_text.h"

#include "base/display_width.h"

namespace desktop {
namespace {

std::string WrappedLine(std::string_view line, std::size_t columns)
{
    std::size_t blanks = line.find_first_not_of(' ');
    // An empty line or one of blanks only comes back as it is, even when wider than `columns`.
    if (blanks == std::string_view::npos)
        return std::string(line);
    const std::string indent(blanks, ' ');
    std::string out = indent;
    std::size_t width = blanks;
    bool lineEmpty = true;
    for (std::size_t at = blanks; at < line.size();) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos)
            end = line.size();
        std::string_view word = line.substr(at, end - at);
        std::size_t wordWidth = text::DisplayWidth(word);
        // With 10 columns, "  one two three" stands at width 9 after "two"; a blank and "three"
        // would make 15, so "three" starts a new line.
        if (!lineEmpty && width + 1 + wordWidth > columns) {
            out += "\n" + indent;
            width = blanks;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++width;
        }
        out += word;
        width += wordWidth;
        lineEmpty = false;
        // Skips the whole run of blanks, so several shrink to one and trailing ones vanish.
        at = line.find_first_not_of(' ', end);
        if (at == std::string_view::npos)
            break;
    }
    return out;
}

} // namespace

std::string Wrapped(std::string_view text, std::size_t columns)
{
    std::string out;
    // After a final newline `at` equals the size, and the empty last line adds nothing.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            out += WrappedLine(text.substr(at), columns);
            break;
        }
        out += WrappedLine(text.substr(at, end - at), columns) + "\n";
        at = end + 1;
    }
    return out;
}

} // namespace desktop
