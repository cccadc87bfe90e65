// What the window system tells the registered display driver, if there is one. Host-internal.
#pragma once

#include "base/types.h"

namespace win {

void NoticeCreated(HWND hwnd);
void NoticeDestroyed(HWND hwnd);
void NoticePlaced(HWND hwnd);
void NoticeZOrder(HWND parent);
void NoticeActivation(HWND active, HWND focus);
void NoticeLook(HWND hwnd);

} // namespace win
