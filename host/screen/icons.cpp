#include "screen/icons.h"

#include <cairo.h>

namespace screen {
namespace {

struct Colour {
    double r, g, b;
};

// Fills the current path and draws its outline.
void FillAndOutline(cairo_t *cr, Colour fill, Colour line)
{
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, line.r, line.g, line.b);
    cairo_stroke(cr);
}

void Folder(cairo_t *cr, double s)
{
    // The tab, then the body in front of it.
    constexpr Colour kEdge = {0.45, 0.32, 0.08};
    cairo_rectangle(cr, 0.06 * s, 0.16 * s, 0.38 * s, 0.14 * s);
    FillAndOutline(cr, {0.85, 0.66, 0.25}, kEdge);
    cairo_rectangle(cr, 0.06 * s, 0.28 * s, 0.88 * s, 0.58 * s);
    FillAndOutline(cr, {0.97, 0.80, 0.36}, kEdge);
}

void Program(cairo_t *cr, double s)
{
    // A small window: a frame, its title bar and a few lines of content.
    cairo_rectangle(cr, 0.08 * s, 0.14 * s, 0.84 * s, 0.72 * s);
    FillAndOutline(cr, {1, 1, 1}, {0.2, 0.2, 0.2});
    cairo_rectangle(cr, 0.08 * s, 0.14 * s, 0.84 * s, 0.16 * s);
    cairo_set_source_rgb(cr, 0.10, 0.25, 0.60);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    for (int line = 0; line < 3; ++line) {
        cairo_rectangle(cr, 0.18 * s, (0.40 + 0.13 * line) * s, (0.50 - 0.1 * line) * s, 0.05 * s);
        cairo_fill(cr);
    }
}

void Object(cairo_t *cr, double s)
{
    // A sheet with a folded corner.
    cairo_move_to(cr, 0.20 * s, 0.08 * s);
    cairo_line_to(cr, 0.62 * s, 0.08 * s);
    cairo_line_to(cr, 0.80 * s, 0.26 * s);
    cairo_line_to(cr, 0.80 * s, 0.92 * s);
    cairo_line_to(cr, 0.20 * s, 0.92 * s);
    cairo_close_path(cr);
    FillAndOutline(cr, {1, 1, 1}, {0.2, 0.2, 0.2});
    cairo_move_to(cr, 0.62 * s, 0.08 * s);
    cairo_line_to(cr, 0.62 * s, 0.26 * s);
    cairo_line_to(cr, 0.80 * s, 0.26 * s);
    cairo_stroke(cr);
}

} // namespace

void DrawIcon(cairo_t *cr, std::string_view kind, double x, double y, double size)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_set_line_width(cr, 1);
    if (kind == "folder")
        Folder(cr, size);
    else if (kind == "program")
        Program(cr, size);
    else
        Object(cr, size);
    cairo_restore(cr);
}

} // namespace screen
