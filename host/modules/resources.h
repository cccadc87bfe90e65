// Resources inside a module file, as module services hand them to the window system: the string
// table and the dialog templates, found through the module handle. Host-internal (C++).
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace modules {

struct DialogItem {
    USHORT id = 0;
    std::string windowClass; // "#1", "#3", ... or a registered class name
    ULONG style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0; // dialog units, origin at the lower left corner
    std::string text;
    USHORT status = 0;
    std::vector<BYTE> controlData; // for the frame: its frame control data
};

struct DialogTemplate {
    USHORT type = 0;
    USHORT status = 0;
    USHORT focusItem = 0xFFFF;
    std::vector<DialogItem> items; // items[0] is the dialog's frame, the others its children
};

// The string or dialog template `id` of the module `hmod`, or null. Module handle 0 has no
// resources. The result stays valid while the module stays loaded.
const std::string *FindString(HMODULE hmod, ULONG id);
const DialogTemplate *FindDialog(HMODULE hmod, ULONG id);

} // namespace modules
