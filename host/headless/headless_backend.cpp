/*
 * Keeps a screen in memory: a map of windows with their place, title, shape and Cairo image, and a
 * separate list of the stacked ones, top first. Create makes the record, Show puts it into the
 * list, NewSurface gives it an image to draw into, and WriteScreen composes the listed windows
 * into a PNG. Apart from Create, a call for an unknown handle leaves the windows as they are.
 */
#include "headless/headless_backend.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "screen/png_file.h"

namespace headless {
namespace {

// What the screen shows where no window is.
constexpr double kBackground[] = {0.25, 0.35, 0.45};

} // namespace

Backend::Backend(screen::Size screenSize) : size_(screenSize) {}

Backend::~Backend()
{
    for (auto &[hwnd, window] : windows_)
        if (window.image)
            cairo_surface_destroy(window.image);
}

void Backend::Create(HWND hwnd, screen::WindowRole, screen::Rect where, HWND)
{
    // A handle used again starts afresh: its old image is released, and it is hidden and out of
    // the stacking until Show.
    Destroy(hwnd);
    windows_[hwnd].where = where;
}

void Backend::Destroy(HWND hwnd)
{
    auto it = windows_.find(hwnd);
    if (it == windows_.end())
        return;
    if (it->second.image)
        cairo_surface_destroy(it->second.image);
    windows_.erase(it);
    // WriteScreen looks up stacked handles with at(), which throws for a missing one, so a handle
    // must leave the list together with its record.
    std::erase(stacking_, hwnd);
    if (keyboard_ == hwnd)
        keyboard_ = 0;
}

void Backend::Show(HWND hwnd)
{
    if (auto it = windows_.find(hwnd); it != windows_.end()) {
        it->second.shown = true;
        // A window already in the list keeps its place: showing it again does not raise it.
        if (std::find(stacking_.begin(), stacking_.end(), hwnd) == stacking_.end())
            stacking_.insert(stacking_.begin(), hwnd); // a new window shows on top
    }
}

void Backend::Move(HWND hwnd, int x, int y)
{
    if (auto it = windows_.find(hwnd); it != windows_.end()) {
        it->second.where.x = x;
        it->second.where.y = y;
    }
}

void Backend::SetSize(HWND hwnd, screen::Size size)
{
    if (auto it = windows_.find(hwnd); it != windows_.end()) {
        it->second.where.cx = size.cx;
        it->second.where.cy = size.cy;
    }
}

cairo_surface_t *Backend::NewSurface(HWND hwnd, screen::Size size)
{
    auto it = windows_.find(hwnd);
    if (it == windows_.end())
        return nullptr;
    // The backend owns the image and lends it out, so a pointer returned earlier for this window
    // must not be used after this call unless its holder took a reference of its own.
    if (it->second.image)
        cairo_surface_destroy(it->second.image);
    it->second.image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy);
    return it->second.image;
}

void Backend::ShapeTo(HWND hwnd, const std::vector<screen::Rect> &parts)
{
    if (auto it = windows_.find(hwnd); it != windows_.end())
        it->second.shape = parts;
}

void Backend::SetTitle(HWND hwnd, const std::string &utf8)
{
    if (auto it = windows_.find(hwnd); it != windows_.end())
        it->second.title = utf8;
}

void Backend::Restack(const std::vector<HWND> &topFirst)
{
    // The new order replaces the whole list. With 1, 2 and 3 shown, {3, 1} leaves 2 out until Show
    // or another Restack brings it back, though it stays marked as shown.
    std::vector<HWND> order;
    for (HWND hwnd : topFirst)
        if (auto it = windows_.find(hwnd); it != windows_.end() && it->second.shown)
            order.push_back(hwnd);
    stacking_ = std::move(order);
}

screen::Point Backend::ToScreen(HWND hwnd, screen::Point at) const
{
    auto it = windows_.find(hwnd);
    if (it == windows_.end())
        return at;
    return {it->second.where.x + at.x, it->second.where.y + at.y};
}

std::optional<screen::Rect> Backend::Placed(HWND hwnd) const
{
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || !it->second.shown)
        return std::nullopt;
    return it->second.where;
}

std::vector<HWND> Backend::Stacking() const
{
    return stacking_;
}

std::string Backend::Title(HWND hwnd) const
{
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? std::string() : it->second.title;
}

std::vector<screen::Rect> Backend::Shape(HWND hwnd) const
{
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? std::vector<screen::Rect>() : it->second.shape;
}

std::optional<unsigned long> Backend::Pixel(HWND hwnd, int x, int y) const
{
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || !it->second.image)
        return std::nullopt;
    cairo_surface_t *image = it->second.image;
    // Cairo may hold drawing back; the flush brings it into the memory read below.
    cairo_surface_flush(image);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(image) ||
        y >= cairo_image_surface_get_height(image))
        return std::nullopt;
    // The stride is a row's length in bytes and may exceed four times the width: with a stride of
    // 40, the pixel at x = 2, y = 3 starts at byte 3 * 40 + 4 * 2 = 128.
    const unsigned char *row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    // RGB24 keeps each pixel in a 32-bit word of the machine's order, the top byte unused.
    return *reinterpret_cast<const std::uint32_t *>(row + 4 * x) & 0xFFFFFFu;
}

bool Backend::WriteScreen(const std::filesystem::path &png, std::string &error) const
{
    cairo_surface_t *picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size_.cx, size_.cy);
    cairo_t *cr = cairo_create(picture);
    cairo_set_source_rgb(cr, kBackground[0], kBackground[1], kBackground[2]);
    cairo_paint(cr);
    // Painted from the bottom up, so that upper windows cover lower ones.
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
        const Window &window = windows_.at(*it);
        if (!window.image)
            continue;
        // The restore at the end of the round undoes both the translation and the clip; otherwise
        // the next window would be placed relative to this one and cut to its outline.
        cairo_save(cr);
        cairo_translate(cr, window.where.x, window.where.y);
        // After the translation both outlines are in the window's own coordinates. The clip is
        // needed even without a shape, since SetSize changes the window's size but not its
        // image's.
        if (window.shape.empty()) {
            cairo_rectangle(cr, 0, 0, window.where.cx, window.where.cy);
        } else {
            for (const screen::Rect &part : window.shape)
                cairo_rectangle(cr, part.x, part.y, part.cx, part.cy);
        }
        cairo_clip(cr);
        cairo_set_source_surface(cr, window.image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    bool written = screen::WritePng(picture, png, error);
    cairo_surface_destroy(picture);
    return written;
}

} // namespace headless
