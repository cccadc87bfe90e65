#include "opening.h"

#include "win/win_host.h"

namespace desktop
{

HWND ActivateFolder(Session &session, const std::string &folder)
{
    HWND frame = session.Windows().OpenFolder(folder);
    return frame ? WinWindowFromID(frame, FID_CLIENT) : 0;
}

HWND OpenObject(WPObject *obj, HWND container, ULONG view, std::optional<LONG> key)
{
    if (key)
        win::host::PressKey(*key);
    HWND opened = WPObject_wpOpen(obj, container, view, 0);
    if (key)
        win::host::ReleaseKey(*key);
    return opened;
}

} // namespace desktop
