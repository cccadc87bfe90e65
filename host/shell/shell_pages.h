// The shell's own settings pages, ahead of those a class library adds: WPObject's page with the
// object's title and WPProgram's page with the program, its parameters and working directory.
// Their dialog templates are built in code from the object when the page is first shown.
#pragma once

#include "shell/wpobject.h"

namespace shell {

// Each inserts its page last, with a major tab; the page id, 0 on failure.
ULONG InsertTitlePage(WPObject *obj, HWND notebook);
ULONG InsertProgramPage(WPProgram *obj, HWND notebook);

} // namespace shell
