// Where top-level frames lie: where the user or a window manager moves or sizes a frame goes
// back into the model, so that the program reads where its frames are.
#include "screen/screen_impl.h"

namespace screen {

void Screen::Impl::TellModel(const Surface &surface)
{
    if (surface.Popup())
        return;
    auto info = win::host::QueryWindowInfo(surface.hwnd);
    // A dialog's rectangle is in dialog units, which only its layout reads.
    if (!info || info->dialog)
        return;
    // The platform counts from the screen's lower left corner.
    int y = backend->ScreenSize().cy - surface.y - surface.size.cy;
    win::host::SetWindowPlace(surface.hwnd, surface.x, y, surface.size.cx, surface.size.cy);
}

} // namespace screen
