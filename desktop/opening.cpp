/*
 * Opens folders and objects for the session, with a key pressed around an object's open when one
 * is asked for.
 */
#include "opening.h"

#include "keys.h"
#include "win/win.h"

namespace desktop
{

HWND ActivateFolder(Session &session, const std::string &folder)
{
    HWND frame = session.Windows().OpenFolder(folder);
    return frame ? WinWindowFromID(frame, FID_CLIENT) : 0;
}

HWND OpenObject(Session &session, WPObject *obj, HWND container, ULONG view,
                std::optional<LONG> key)
{
    // A key the user holds already is neither pressed nor released here, so that this open does
    // not let it go.
    bool press = key && !session.HeldKeys().contains(*key);
    if (press)
        session.PressKey(*key);
    HWND opened = WPObject_wpOpen(obj, container, view, 0);
    if (press)
        session.ReleaseKey(*key);
    return opened;
}

std::string HeldKeysText(const Session &session, std::optional<LONG> key)
{
    // A set names a key once, even when `key` is among those held.
    std::set<LONG> held = session.HeldKeys();
    if (key)
        held.insert(*key);
    std::string text;
    for (LONG vkey : held)
        text += (text.empty() ? "" : " and ") + KeyName(vkey);
    return (text.empty() ? "no key" : text) + " held down";
}

} // namespace desktop
