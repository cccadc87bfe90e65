// A picture written as a PNG file, with the reason in one line when it cannot be.
#pragma once

#include <filesystem>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace screen {

bool WritePng(cairo_surface_t *image, const std::filesystem::path &png, std::string &error);

} // namespace screen
