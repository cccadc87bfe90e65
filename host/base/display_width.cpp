#include "base/display_width.h"

#include <locale.h>
#include <wchar.h>

#include "base/utf8.h"

namespace text {
namespace {

// The C library knows the widths of the UTF-8 locale, which the process need not be in: the
// locale is switched for this thread only while a text is measured. Without a UTF-8 locale
// every character counts as one column.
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
    for (std::size_t at = 0; at < text.size();) {
        CodePoint c = DecodeUtf8(text.substr(at));
        int width = 1; // a stray byte, a NUL byte or a control: one column
        if (c.valid && c.value != 0) {
            if (int columns = wcwidth(static_cast<wchar_t>(c.value)); columns >= 0)
                width = columns;
        }
        if (width == 0 && !glyphs.empty() && glyphs.back().utf8) {
            Glyph &base = glyphs.back();
            base.bytes = text.substr(base.bytes.data() - text.data(), base.bytes.size() + c.length);
        } else {
            glyphs.push_back({text.substr(at, c.length), width, c.valid});
        }
        at += c.length;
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
