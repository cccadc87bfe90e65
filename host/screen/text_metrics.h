// The one font the screen uses (DejaVu Sans at a fixed 96 dpi: the server's dpi is not
// trusted) and the sizes that follow from it. Dialog units become pixels from the font's average
// character: 4 units to its width, 8 to its height, as dialogs are laid out on the platform.
#pragma once

#include <string>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace screen {

class TextMetrics {
  public:
    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics &) = delete;
    TextMetrics &operator=(const TextMetrics &) = delete;

    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    int UnitsToX(long units) const;
    int UnitsToY(long units) const;
    // The width of a UTF-8 text in pixels.
    int TextWidth(const std::string &utf8) const;
    // The height in pixels of a UTF-8 text wrapped into lines `width` pixels wide, between words
    // where it can be, else anywhere.
    int WrappedHeight(const std::string &utf8, int width) const;

    // The lines a UTF-8 text breaks into at `width` pixels: at its line ends, and between words
    // (inside a word only when it is wider than a line by itself).
    std::vector<std::string> WrapLines(const std::string &utf8, int width) const;

    // A layout in the screen's font for drawing on `cr`; the caller unrefs it.
    PangoLayout *NewLayout(cairo_t *cr, bool bold = false) const;

  private:
    PangoFontMap *fontMap_ = nullptr;
    PangoContext *context_ = nullptr;
    PangoFontDescription *font_ = nullptr;
    PangoFontDescription *boldFont_ = nullptr;
    PangoLayout *measure_ = nullptr;
    int charWidth_ = 7;
    int lineHeight_ = 15;
};

} // namespace screen
