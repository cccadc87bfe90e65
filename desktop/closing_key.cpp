/*
 * Reads the folder-closing key in two ways: through the platform's Prf calls to give a text for
 * display, and straight from the locked profile store to confirm that a write took hold. Both take
 * a missing entry for Shift.
 */
#include "closing_key.h"

#include <span>

#include "keys.h"
#include "profile/prf.h"
#include "profile/prf_host.h"
#include "profile/user_profile.h"
#include "win/win.h"

namespace desktop
{

std::string FolderClosingKeyText()
{
    ULONG vkey = 0;
    ULONG size = sizeof vkey;
    // An entry larger than a key is not read, only its size.
    if (!PrfQueryProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik", &vkey, &size) &&
        !PrfQueryProfileSize(HINI_USERPROFILE, "WPTessik", "WPTessik", &size))
        return KeyName(VK_SHIFT) + " (default)";
    // A shorter entry would fill only part of `vkey`, so another size is reported instead of shown
    // as a key.
    if (size != sizeof vkey)
        return "unreadable (an entry of " + std::to_string(size) + " bytes)";
    return KeyName(vkey);
}

bool ClosingKeyStored(LONG vkey, std::string &error)
{
    std::optional<std::size_t> size;
    ULONG stored = 0;
    {
        auto profile = profile::LockUserProfile();
        if (profile.store)
            size = profile.store->Read("WPTessik", "WPTessik",
                                       std::as_writable_bytes(std::span(&stored, 1)));
    }
    // An empty `size` agrees only with Shift; a result of another size matches no key, whatever
    // `stored` holds.
    if ((size == sizeof stored && stored == static_cast<ULONG>(vkey)) ||
        (!size && vkey == VK_SHIFT))
        return true;
    std::string why = PrfQueryLastWriteError();
    error = "the folder-closing key " + KeyName(static_cast<ULONG>(vkey)) + " was not stored" +
            (why.empty() ? "" : ": " + why);
    return false;
}

} // namespace desktop
