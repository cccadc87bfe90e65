#include "screen/screen.h"

#include <cairo.h>

#include "screen/painter.h"
#include "screen/png_file.h"
#include "screen/screen_impl.h"

namespace screen {

Screen::Screen(std::unique_ptr<class Backend> backend)
    : impl_(std::make_unique<Impl>(std::move(backend)))
{
    win::host::SetDisplayDriver(this);
    ProcessEvents();
}

Screen::~Screen()
{
    win::host::SetDisplayDriver(nullptr);
}

Backend &Screen::GetBackend() const
{
    return *impl_->backend;
}

int Screen::EventFd() const
{
    return impl_->backend->EventFd();
}

void Screen::ProcessEvents()
{
    Impl &s = *impl_;
    // A window procedure that runs inside a dispatch may not start another.
    if (s.processing)
        return;
    s.processing = true;
    // Ends with a round trip, so that everything the window system did before this call is
    // handled and nothing is left queued for a wait on the descriptor to miss.
    bool more = false;
    do {
        s.backend->DeliverEvents(*this);
        s.OpenRestedSubmenu();
        if (s.needsSync && !s.backend->Lost())
            s.Sync();
        more = s.backend->RoundTrip();
    } while (more && !s.backend->Lost());
    s.processing = false;
}

std::optional<std::chrono::milliseconds> Screen::WaitLimit() const
{
    return impl_->UntilDue();
}

bool Screen::ConnectionLost() const
{
    return impl_->backend->Lost();
}

bool Screen::WritePicture(HWND topLevel, const std::filesystem::path &png, std::string &error) const
{
    Surface *surface = impl_->Find(topLevel);
    if (!surface || surface->fresh) {
        error = "no window on the screen shows window " + std::to_string(topLevel);
        return false;
    }
    cairo_surface_t *image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface->size.cx, surface->size.cy);
    cairo_t *cr = cairo_create(image);
    Paint(cr, surface->painted, impl_->metrics);
    cairo_destroy(cr);
    bool written = WritePng(image, png, error);
    cairo_surface_destroy(image);
    return written;
}

std::vector<DisplayItem> Screen::DisplayList(HWND topLevel) const
{
    Surface *surface = impl_->Find(topLevel);
    return surface ? surface->painted : std::vector<DisplayItem>();
}

void Screen::Pointer(const PointerEvent &event)
{
    impl_->OnPointer(event);
}

void Screen::Key(const KeyEvent &event)
{
    impl_->OnKey(event);
}

void Screen::ResyncKeys(const std::vector<KeyboardKey> &keyboard)
{
    impl_->ResyncKeys(keyboard);
}

void Screen::Resized(HWND hwnd, Size size)
{
    Surface *surface = impl_->Find(hwnd);
    if (!surface || surface->size == size)
        return;
    impl_->Resized(*surface, size);
    surface->sized = true;
    impl_->TellModel(*surface);
}

void Screen::Moved(HWND hwnd, int x, int y)
{
    Surface *surface = impl_->Find(hwnd);
    if (!surface || surface->Popup() || (surface->x == x && surface->y == y))
        return;
    surface->x = x;
    surface->y = y;
    impl_->TellModel(*surface);
}

void Screen::CloseRequested(HWND hwnd)
{
    impl_->CloseFrame(hwnd);
}

void Screen::Hidden(HWND hwnd)
{
    impl_->HiddenOutside(hwnd);
}

void Screen::Restored(HWND hwnd)
{
    impl_->RestoredOutside(hwnd);
}

void Screen::DestroyedOutside(HWND hwnd)
{
    impl_->DestroyedOutside(hwnd);
}

void Screen::Activated(HWND hwnd)
{
    impl_->ActivatedOutside(hwnd);
}

void Screen::WindowCreated(HWND)
{
    impl_->needsSync = true;
}

void Screen::WindowDestroyed(HWND hwnd)
{
    // The window goes from the screen at once, even if the program handles no input for a
    // while; its record stays in the tree until the window system is done with it.
    impl_->gone.insert(hwnd);
    impl_->DestroySurface(hwnd);
    impl_->needsSync = true;
}

void Screen::WindowPlaced(HWND)
{
    impl_->needsSync = true;
}

void Screen::ZOrderChanged(HWND)
{
    impl_->needsSync = true;
}

void Screen::ActivationChanged(HWND, HWND)
{
    impl_->needsSync = true;
}

void Screen::LookChanged(HWND)
{
    impl_->needsSync = true;
}

void Screen::SetClipboardText(win::host::Selection which, const std::string &utf8)
{
    impl_->backend->SetSelectionText(which, utf8);
}

std::string Screen::QueryClipboardText(win::host::Selection which)
{
    return impl_->backend->SelectionText(which);
}

} // namespace screen
