/*
 * Holds the one user profile of the process, a store and its file path, behind a mutex. Setting a
 * location opens the new store first and swaps it in under the lock, so a failed open leaves the
 * old one in effect. Readers take the same lock.
 */
#include "profile/user_profile.h"

#include <optional>
#include <string>

#include "profile/prf_host.h"

namespace profile {
namespace {

// Profile calls may come from any thread of the process; the connection serves one at a time.
struct UserProfile {
    std::mutex mutex;
    std::string location;
    std::optional<Store> store;
};

UserProfile &TheUserProfile()
{
    static UserProfile profile;
    return profile;
}

} // namespace

LockedUserProfile LockUserProfile()
{
    UserProfile &profile = TheUserProfile();
    std::unique_lock lock(profile.mutex);
    // The pointer is good only while the returned lock is held, because SetStore replaces the
    // store under this mutex.
    Store *store = profile.store ? &*profile.store : nullptr;
    return {std::move(lock), store};
}

} // namespace profile

namespace {

void SetStore(const char *path, std::optional<profile::Store> store)
{
    auto &profile = profile::TheUserProfile();
    std::lock_guard lock(profile.mutex);
    // Store and path change under one lock, so a null path clears both together.
    profile.store = std::move(store);
    profile.location = path ? path : "";
}

} // namespace

BOOL PrfSetUserProfileLocation(const char *path, std::string *error)
{
    // Opened before the lock is taken: opening may wait for another process's write.
    std::optional<profile::Store> store;
    if (path) {
        store = profile::Store::Open(path, error);
        if (!store)
            return FALSE;
    }
    SetStore(path, std::move(store));
    return TRUE;
}

BOOL PrfSetUserProfileLocation(const char *path, db::Connection conn, std::string *error)
{
    // Null does not clear the profile here, as it does in the overload above; the current one
    // stays.
    if (!path) {
        if (error)
            *error = "no file is named for the user profile";
        return FALSE;
    }
    auto store = profile::Store::Open(path, std::move(conn), error);
    if (!store)
        return FALSE;
    SetStore(path, std::move(store));
    return TRUE;
}

std::string PrfQueryUserProfileLocation()
{
    auto &profile = profile::TheUserProfile();
    std::lock_guard lock(profile.mutex);
    return profile.location;
}

std::string PrfQueryLastWriteError()
{
    // Held until the text has been copied into the result.
    auto profile = profile::LockUserProfile();
    return profile.store ? profile.store->LastWriteError() : "no user profile is set";
}
