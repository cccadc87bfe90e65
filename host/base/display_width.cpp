#include "base/display_width.h"

#include <locale.h>
#include <wchar.h>

namespace text {
namespace {

// The C library knows the widths of the UTF-8 locale, which the process need not be in: the
// locale is switched for this thread only while a text is measured. Without a UTF-8 locale
// every byte counts as one column.
class Utf8Locale {
  public:
    Utf8Locale() : previous_(utf8_ ? uselocale(utf8_) : nullptr) {}
    ~Utf8Locale()
    {
        if (previous_)
            uselocale(previous_);
    }
    Utf8Locale(const Utf8Locale &) = delete;
    Utf8Locale &operator=(const Utf8Locale &) = delete;

  private:
    static inline const locale_t utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    locale_t previous_;
};

} // namespace

std::vector<Glyph> Glyphs(std::string_view text)
{
    Utf8Locale utf8;
    std::vector<Glyph> glyphs;
    mbstate_t state{};
    for (std::size_t at = 0; at < text.size();) {
        wchar_t wc = 0;
        std::size_t length = mbrtowc(&wc, text.data() + at, text.size() - at, &state);
        int width = 1;
        bool utf8 = true;
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
            state = mbstate_t{}; // a stray byte: one column, and the next byte starts afresh
            length = 1;
            utf8 = false;
        } else if (length == 0) {
            length = 1; // a NUL byte
        } else if (int columns = wcwidth(wc); columns >= 0) {
            width = columns;
        }
        if (width == 0 && !glyphs.empty() && glyphs.back().utf8) {
            Glyph &base = glyphs.back();
            base.bytes = text.substr(base.bytes.data() - text.data(), base.bytes.size() + length);
        } else {
            glyphs.push_back({text.substr(at, length), width, utf8});
        }
        at += length;
    }
    return glyphs;
}

std::size_t DisplayWidth(std::string_view text)
{
    std::size_t width = 0;
    for (const Glyph &glyph : Glyphs(text))
        width += static_cast<std::size_t>(glyph.width);
    return width;
}

std::string PadToWidth(std::string_view text, std::size_t columns)
{
    std::string padded(text);
    std::size_t width = DisplayWidth(text);
    if (width < columns)
        padded.append(columns - width, ' ');
    return padded;
}

} // namespace text
