// The clipboard: text the user copied, to be pasted elsewhere, also into other programs. There
// are two, as on X: the clipboard proper (cut, copy and paste) and the primary selection (what
// was selected last, pasted with the middle button). A display driver that shows the windows on a
// screen keeps them where the screen's other programs find them; without one the window system
// keeps them itself. Text is UTF-8. Host-only (C++).
#pragma once

#include <string>

namespace win::host {

enum class Selection { Clipboard, Primary };

void SetClipboardText(Selection which, const std::string &utf8);
// What the clipboard holds; empty when it holds no text.
std::string QueryClipboardText(Selection which);

} // namespace win::host
