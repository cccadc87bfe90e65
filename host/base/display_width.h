// How much room text takes on a terminal, in display columns: an accented letter takes one, a
// CJK ideograph or an emoji two, a combining mark none. Text is read as UTF-8, whatever the
// process's locale; a byte that is no part of UTF-8 takes one column, as a terminal shows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// One character with the combining marks that follow it, and the columns it takes (0 only for
// marks that follow no character); or a single byte that is no part of UTF-8.
struct Glyph {
    std::string_view bytes;
    int width;
    bool utf8 = true;
};

std::vector<Glyph> Glyphs(std::string_view text);
std::size_t DisplayWidth(std::string_view text);
// The text with blanks after it up to `columns` display columns; longer text stays whole.
std::string PadToWidth(std::string_view text, std::size_t columns);

} // namespace text
