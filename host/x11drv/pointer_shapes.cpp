// The pointer's shapes from the server's cursor font, which every X server has.
#include <X11/cursorfont.h>

#include "x11drv/x11_state.h"

namespace x11drv {
namespace {

unsigned FontShape(screen::PointerShape shape)
{
    switch (shape) {
    case screen::PointerShape::Move:
        return XC_fleur;
    case screen::PointerShape::NoDrop:
        return XC_X_cursor;
    case screen::PointerShape::Arrow:
        break;
    }
    return XC_left_ptr;
}

} // namespace

void Driver::SetPointerShape(screen::PointerShape shape)
{
    Impl &x = *impl_;
    if (x.lost)
        return;
    Cursor &cursor = x.cursors[shape];
    if (!cursor && shape != screen::PointerShape::Arrow)
        cursor = XCreateFontCursor(x.display, FontShape(shape));
    // While the button that began a drag is down the server shows the cursor of the window it
    // went down in wherever the pointer is, so every window gets the shape.
    for (const auto &[hwnd, surface] : x.surfaces) {
        if (cursor)
            XDefineCursor(x.display, surface.window, cursor);
        else
            XUndefineCursor(x.display, surface.window);
    }
    XFlush(x.display);
}

} // namespace x11drv
