/*
 * Has cairo write a surface to a PNG file and turns a failure into a message; `error` is left
 * alone on success.
 */
#include "screen/png_file.h"

#include <cairo.h>

namespace screen {

bool WritePng(cairo_surface_t *image, const std::filesystem::path &png, std::string &error)
{
    cairo_status_t status = cairo_surface_write_to_png(image, png.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + png.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace screen
