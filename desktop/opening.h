// Opening an object as a user does: from its folder's window, which is on top and active while
// the user works in it, with a key held down or not.
#pragma once

#include <optional>
#include <string>

#include "session.h"

namespace desktop
{

// Makes the folder's window active (opening it when needed); its container, or 0.
HWND ActivateFolder(Session &session, const std::string &folder);

// The object's wpOpen, called by offset resolution with the folder's container, with `key` held
// down for it (besides the keys the user holds already); the view it opened, or 0.
HWND OpenObject(Session &session, WPObject *obj, HWND container, ULONG view,
                std::optional<LONG> key);

// "Shift keys held down", "F5 and F12 held down", "no key held down": the keys the user holds,
// with `key`.
std::string HeldKeysText(const Session &session, std::optional<LONG> key);

} // namespace desktop
