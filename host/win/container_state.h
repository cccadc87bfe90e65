// What a container holds: its records and which is selected. Internal to the container class.
#pragma once

#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {

struct ContainerState : ControlState {
    host::ContainerInfo info;

    bool IsRecord(LONG index) const
    {
        return index >= 0 && index < static_cast<LONG>(info.records.size());
    }
};

} // namespace win
