// Putting a stored object in another folder: the move command and a drop on the screen do it
// alike, as the holder of the desktop's write lock.
#pragma once

#include <string>

#include "session.h"

namespace desktop {

// How the object is read afresh from the store before it is changed.
enum class LiveViews {
    Close, // a live copy is released first, its views closed (a command)
    Keep,  // a live copy is read again whole, its views left open (the screen)
};

// Puts the stored object `record` in `folder` under the write lock the caller holds: the object
// is read as the store holds it now, so that nothing another process stored is lost, given the
// folder and saved. False, with `error` saying why (no such folder, the object is gone, it could
// not be saved).
bool MoveObject(Session &session, const shell::ObjectRecord &record, const std::string &folder,
                LiveViews views, std::string &error);

} // namespace desktop
