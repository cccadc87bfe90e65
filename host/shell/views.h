// The open views of objects, as the shell keeps track of them. Host-internal.
#pragma once

#include "shell/wpobject.h"

namespace shell {

// Closes every window the object has open (its settings notebook, its running views), so that
// nothing of the object is in use when its life in memory ends.
void CloseViewsOf(WPObject *obj);

} // namespace shell
