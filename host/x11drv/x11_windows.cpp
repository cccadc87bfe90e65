// The X windows that show the screen's windows: made, placed, stacked, titled, and showing what
// the screen layer painted on their pixmaps.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cairo-xlib.h>

#include "x11drv/x11_state.h"

namespace x11drv {

using screen::WindowRole;

XSurface *Driver::Impl::Find(HWND hwnd)
{
    auto it = surfaces.find(hwnd);
    return it == surfaces.end() ? nullptr : &it->second;
}

HWND Driver::Impl::HwndOf(Window window) const
{
    auto it = byWindow.find(window);
    return it == byWindow.end() ? 0 : it->second;
}

void Driver::Impl::Drop(HWND hwnd)
{
    XSurface *surface = Find(hwnd);
    if (!surface)
        return;
    FreePixmap(*surface);
    DestroyInputContext(surface->window);
    byWindow.erase(surface->window);
    std::erase(stacked, surface->window);
    if (focused == surface->window)
        focused = 0;
    surfaces.erase(hwnd);
    bool popups = false;
    for (const auto &[other, s] : surfaces)
        popups = popups || s.role == WindowRole::Menu || s.role == WindowRole::List;
    if (grabbed && !popups) {
        XUngrabPointer(display, CurrentTime);
        grabbed = false;
    }
}

void Driver::Impl::FreePixmap(XSurface &surface)
{
    if (surface.cairo)
        cairo_surface_destroy(surface.cairo);
    if (surface.pixmap)
        XFreePixmap(display, surface.pixmap);
    surface.cairo = nullptr;
    surface.pixmap = 0;
}

void Driver::Impl::FocusActive()
{
    XSurface *surface = Find(active);
    if (!surface || !surface->viewable || surface->window == focused)
        return;
    AskToActivate(*surface);
    focused = surface->window;
}

void Driver::Create(HWND hwnd, WindowRole role, screen::Rect where, HWND owner)
{
    Impl &d = *impl_;
    XSurface &surface = d.surfaces[hwnd];
    surface.role = role;
    surface.where = where;
    // A pop-up is placed and stacked by the program alone. So is the desktop's window where the
    // manager does not know a desktop's window as such: it would frame it, and stack it among
    // the others.
    bool popup = role == WindowRole::Menu || role == WindowRole::List;
    bool ownDesktop = role == WindowRole::Desktop && !d.manager.desktopType;
    surface.managed = d.manager.running && !popup && !ownDesktop;
    XSetWindowAttributes attributes{};
    // No background: the window is always covered from the pixmap, so the server never
    // clears it first and nothing flickers.
    attributes.background_pixmap = None;
    attributes.override_redirect = popup || ownDesktop;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask |
                            KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
    // A menu follows the pointer with no button held: a submenu opens where it rests.
    if (role == WindowRole::Menu)
        attributes.event_mask |= PointerMotionMask;
    surface.window = XCreateWindow(d.display, d.root, where.x, where.y, where.cx, where.cy, 0,
                                   CopyFromParent, InputOutput, CopyFromParent,
                                   CWBackPixmap | CWOverrideRedirect | CWEventMask, &attributes);
    d.byWindow[surface.window] = hwnd;
    d.CreateInputContext(surface.window);
    unsigned long handle = hwnd;
    XChangeProperty(d.display, surface.window, d.atoms.hwnd, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&handle), 1);
    d.Identify(surface, owner);
    if (!popup)
        d.SetSizeHints(surface);
}

void Driver::Destroy(HWND hwnd)
{
    Impl &d = *impl_;
    XSurface *surface = d.Find(hwnd);
    if (!surface)
        return;
    Window window = surface->window;
    d.Drop(hwnd);
    XDestroyWindow(d.display, window);
    // Gone from the screen at once, even if the program handles no events for a while.
    XFlush(d.display);
}

void Driver::Show(HWND hwnd)
{
    Impl &d = *impl_;
    XSurface *surface = d.Find(hwnd);
    if (!surface)
        return;
    // A manager reads where the window goes and how large it is as it maps the window.
    if (surface->managed)
        d.SetSizeHints(*surface);
    XMapWindow(d.display, surface->window);
}

void Driver::Move(HWND hwnd, int x, int y)
{
    XSurface *surface = impl_->Find(hwnd);
    if (!surface)
        return;
    surface->where.x = x;
    surface->where.y = y;
    XMoveWindow(impl_->display, surface->window, x, y);
}

void Driver::SetSize(HWND hwnd, screen::Size size)
{
    XSurface *surface = impl_->Find(hwnd);
    if (!surface)
        return;
    surface->where.cx = size.cx;
    surface->where.cy = size.cy;
    if (surface->managed && !surface->viewable)
        impl_->SetSizeHints(*surface);
    XResizeWindow(impl_->display, surface->window, size.cx, size.cy);
}

cairo_surface_t *Driver::NewSurface(HWND hwnd, screen::Size size)
{
    Impl &d = *impl_;
    XSurface *surface = d.Find(hwnd);
    if (!surface)
        return nullptr;
    d.FreePixmap(*surface);
    surface->pixmap = XCreatePixmap(d.display, surface->window, size.cx, size.cy,
                                    DefaultDepth(d.display, d.screen));
    surface->cairo = cairo_xlib_surface_create(
        d.display, surface->pixmap, DefaultVisual(d.display, d.screen), size.cx, size.cy);
    surface->presented = false;
    return surface->cairo;
}

void Driver::Present(HWND hwnd, const std::vector<screen::Rect> &damage)
{
    Impl &d = *impl_;
    XSurface *surface = d.Find(hwnd);
    if (!surface)
        return;
    GC gc = DefaultGC(d.display, d.screen);
    for (const screen::Rect &r : damage)
        XCopyArea(d.display, surface->pixmap, surface->window, gc, r.x, r.y, r.cx, r.cy, r.x, r.y);
    surface->presented = true;
}

void Driver::ShapeTo(HWND hwnd, const std::vector<screen::Rect> &parts)
{
    XSurface *surface = impl_->Find(hwnd);
    if (!surface)
        return;
    std::vector<XRectangle> rectangles;
    for (const screen::Rect &r : parts)
        rectangles.push_back({static_cast<short>(r.x), static_cast<short>(r.y),
                              static_cast<unsigned short>(r.cx),
                              static_cast<unsigned short>(r.cy)});
    XShapeCombineRectangles(impl_->display, surface->window, ShapeBounding, 0, 0, rectangles.data(),
                            static_cast<int>(rectangles.size()), ShapeSet, Unsorted);
}

void Driver::SetTitle(HWND hwnd, const std::string &utf8)
{
    Impl &d = *impl_;
    XSurface *surface = d.Find(hwnd);
    if (!surface)
        return;
    auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    int length = static_cast<int>(utf8.size());
    XChangeProperty(d.display, surface->window, d.atoms.netWmName, d.atoms.utf8String, 8,
                    PropModeReplace, bytes, length);
    // WM_NAME in the encodings of the ICCCM (Latin-1, else compound text), for managers and
    // tools that do not read _NET_WM_NAME.
    XTextProperty name{};
    char *list[] = {const_cast<char *>(utf8.c_str())};
    if (Xutf8TextListToTextProperty(d.display, list, 1, XStdICCTextStyle, &name) == Success) {
        XSetWMName(d.display, surface->window, &name);
        XFree(name.value);
    } else {
        XChangeProperty(d.display, surface->window, XA_WM_NAME, d.atoms.utf8String, 8,
                        PropModeReplace, bytes, length);
    }
}

void Driver::Restack(const std::vector<HWND> &topFirst)
{
    Impl &d = *impl_;
    std::vector<Window> managed, own;
    for (HWND hwnd : topFirst)
        if (XSurface *surface = d.Find(hwnd))
            (surface->managed ? managed : own).push_back(surface->window);
    if (!managed.empty())
        d.RaiseManaged(managed);
    if (!d.manager.running) {
        XRestackWindows(d.display, own.data(), static_cast<int>(own.size()));
        return;
    }
    // The driver's own windows around the manager's frames: pop-ups above them, raised from
    // the bottom up, and the desktop's window below them.
    for (auto it = own.rbegin(); it != own.rend(); ++it) {
        XSurface *surface = d.Find(d.HwndOf(*it));
        if (surface && surface->role == WindowRole::Desktop)
            XLowerWindow(d.display, *it);
        else
            XRaiseWindow(d.display, *it);
    }
}

void Driver::Activate(HWND frame)
{
    impl_->active = frame;
    impl_->FocusActive();
}

void Driver::Clicked(HWND frame, unsigned long time)
{
    // A click gives its frame the keyboard, also when another program took it meanwhile.
    Impl &d = *impl_;
    XSurface *surface = d.Find(frame);
    if (!surface || surface->managed)
        return;
    d.GiveFocus(surface->window, time);
}

screen::Point Driver::ToScreen(HWND hwnd, screen::Point at) const
{
    XSurface *surface = impl_->Find(hwnd);
    if (!surface)
        return at;
    screen::Point out;
    Window child = 0;
    XTranslateCoordinates(impl_->display, surface->window, impl_->root, at.x, at.y, &out.x, &out.y,
                          &child);
    return out;
}

} // namespace x11drv
