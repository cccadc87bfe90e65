// The user profile of this process: the store at the location the desktop set, or none.
#pragma once

#include <mutex>

#include "profile/profile_store.h"

namespace profile {

// The user profile, held for the caller alone while this object lives. `store` is null while no
// location is set.
struct LockedUserProfile {
    std::unique_lock<std::mutex> lock;
    Store *store;
};

LockedUserProfile LockUserProfile();

} // namespace profile
