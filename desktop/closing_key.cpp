#include "closing_key.h"

#include "keys.h"
#include "profile/prf.h"
#include "win/win.h"

namespace desktop
{

std::string FolderClosingKeyText()
{
    ULONG vkey = 0;
    ULONG size = sizeof vkey;
    if (!PrfQueryProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik", &vkey, &size))
        return KeyName(VK_SHIFT) + " (default)";
    if (size != sizeof vkey)
        return "unreadable (an entry of " + std::to_string(size) + " bytes)";
    return KeyName(vkey);
}

} // namespace desktop
