// Window classes by name: the system's classes ("#1" frame, "#2" combination box, "#3" button,
// "#4" menu, "#5" static, "#6" entry field, "#37" container, "#40" notebook) and those applications register.
// Host-internal.
#pragma once

#include <string>
#include <string_view>

#include "base/types.h"

namespace win {

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG cbWindowData = 0;
};

// The class of that name, or null.
const WindowClass *FindClass(std::string_view name);
// Registers an application class, or replaces its registration; names of system classes and
// empty names are refused.
bool RegisterClass(std::string_view name, PFNWP proc, ULONG cbWindowData);
// Whether proc is the procedure of one of the system's classes: messages the system delivers to
// those are its own business and are not recorded.
bool IsSystemProcedure(PFNWP proc);

// The desktop's class name.
inline constexpr std::string_view kDesktopClass = "#32766";

} // namespace win
