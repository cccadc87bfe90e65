/* Whether the spy records platform calls right now. A flag of its own, in C, so that the inline
 * parts of the public headers can leave a call to the exported functions while it is set: a
 * recorded sequence then stays whole. */
#pragma once

#include "base/types.h"

WP_BEGIN_DECLS

extern BOOL wpSpyRecording;

WP_END_DECLS
