// X errors as well-kept X clients take them. The few a request can meet in the ordinary course
// of things are expected and ignored, by request and error; every other one is a fault of the
// program (or of the server) and is written to standard error, once for each request and error,
// with their codes. Xlib's default would end the process at the first of either kind.
#pragma once

typedef struct _XDisplay Display;

namespace x11drv {

// Whether an error for the request is one the driver expects.
bool ErrorExpected(int requestCode, int errorCode);

// Takes the X errors of every connection of the process from now on. With WP_X11_SYNC=1 in the
// environment the connection is synchronous, so that an error comes back from the call that
// made the request: slow, for finding that request.
void TakeErrors(Display *display);

} // namespace x11drv
