/*
 * Turns texts and dialog units into pixel sizes with Pango. The constructor measures the alphabet
 * once for the character width and line height that the unit conversions use; the text methods
 * share one layout, measure_. That layout keeps its wrap width between calls, so a method that
 * sets one puts it back to -1 before returning. Even the const methods change the layout, so one
 * object must not measure on two threads at once.
 */
#include "screen/text_metrics.h"

#include <cmath>

#include <pango/pangocairo.h>

namespace screen {
namespace {

constexpr double kDpi = 96;
constexpr const char *kFont = "DejaVu Sans 9";
// The average character of the platform's dialog units: the mean of the Latin letters.
constexpr const char *kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

TextMetrics::TextMetrics()
{
    // A font map of its own, so that the fixed resolution does not reach other users of Pango's
    // default map.
    fontMap_ = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap_), kDpi);
    context_ = pango_font_map_create_context(fontMap_);
    font_ = pango_font_description_from_string(kFont);
    boldFont_ = pango_font_description_copy(font_);
    pango_font_description_set_weight(boldFont_, PANGO_WEIGHT_BOLD);
    measure_ = pango_layout_new(context_);
    pango_layout_set_font_description(measure_, font_);

    pango_layout_set_text(measure_, kAlphabet, -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(measure_, &width, &height);
    // The alphabet has 52 letters: a run 364 pixels wide gives 364 / 52 = 7.
    charWidth_ = std::max(1, static_cast<int>(std::lround(width / 52.0)));
    lineHeight_ = std::max(1, height);
}

TextMetrics::~TextMetrics()
{
    g_object_unref(measure_);
    pango_font_description_free(boldFont_);
    pango_font_description_free(font_);
    g_object_unref(context_);
    g_object_unref(fontMap_);
}

int TextMetrics::UnitsToX(long units) const
{
    // With characters 7 wide, 10 units are 70 / 4.0 = 17.5, rounded to 18; an integer division
    // would give 17.
    return static_cast<int>(std::lround(units * charWidth_ / 4.0));
}

int TextMetrics::UnitsToY(long units) const
{
    return static_cast<int>(std::lround(units * lineHeight_ / 8.0));
}

int TextMetrics::TextWidth(const std::string &utf8) const
{
    pango_layout_set_text(measure_, utf8.c_str(), static_cast<int>(utf8.size()));
    int width = 0, height = 0;
    pango_layout_get_pixel_size(measure_, &width, &height);
    return width;
}

std::vector<std::string> TextMetrics::WrapLines(const std::string &utf8, int width) const
{
    pango_layout_set_text(measure_, utf8.c_str(), static_cast<int>(utf8.size()));
    pango_layout_set_width(measure_, width * PANGO_SCALE);
    pango_layout_set_wrap(measure_, PANGO_WRAP_WORD_CHAR);
    std::vector<std::string> lines;
    for (GSList *line = pango_layout_get_lines_readonly(measure_); line; line = line->next) {
        const auto *run = static_cast<const PangoLayoutLine *>(line->data);
        // Pango's start and length count bytes, as substr does, so the offsets can be used as they
        // are.
        std::string text = utf8.substr(run->start_index, run->length);
        // The blank a line was broken at belongs to neither line.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
            text.pop_back();
        lines.push_back(std::move(text));
    }
    // Every other measure is of one unbroken line.
    pango_layout_set_width(measure_, -1);
    return lines;
}

int TextMetrics::WrappedHeight(const std::string &utf8, int width) const
{
    pango_layout_set_text(measure_, utf8.c_str(), static_cast<int>(utf8.size()));
    pango_layout_set_wrap(measure_, PANGO_WRAP_WORD_CHAR);
    // A width of 0 or less becomes 1, since a negative one would tell Pango not to wrap at all.
    pango_layout_set_width(measure_, std::max(width, 1) * PANGO_SCALE);
    int cx = 0, cy = 0;
    pango_layout_get_pixel_size(measure_, &cx, &cy);
    pango_layout_set_width(measure_, -1); // one line again, for TextWidth
    return cy;
}

PangoLayout *TextMetrics::NewLayout(cairo_t *cr, bool bold) const
{
    // Fits the shared context to cr's transformation and font options before the layout is made
    // from it.
    pango_cairo_update_context(cr, context_);
    PangoLayout *layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, bold ? boldFont_ : font_);
    return layout;
}

} // namespace screen
