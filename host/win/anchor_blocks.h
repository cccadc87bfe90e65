// Anchor blocks: one per thread that uses the window system. Host-internal.
#pragma once

#include "base/types.h"

namespace win {

// A new anchor block for the calling thread; 0 when the thread has one already.
HAB InitializeAnchorBlock();
// Releases the calling thread's anchor block; false for any other handle.
bool TerminateAnchorBlock(HAB hab);
bool IsAnchorBlock(HAB hab);
// The calling thread's anchor block, or 0.
HAB CurrentAnchorBlock();

} // namespace win
