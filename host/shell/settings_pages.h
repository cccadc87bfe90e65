// The pages of settings notebooks and what each page needs to be created: a page's dialog is made
// when the page is first shown, not when it is inserted. Host-internal.
#pragma once

#include <functional>

#include "base/types.h"
#include "modules/resources.h"

namespace shell {

// How a page's dialog is made.
struct PageSource {
    PFNWP proc = nullptr;
    PVOID createParams = nullptr;
    // The dialog template `dlgid` of the module `resid`...
    HMODULE resid = 0;
    ULONG dlgid = 0;
    // ... or, for the shell's own pages, a template built when the page is shown.
    std::function<modules::DialogTemplate()> build = {};
};

struct PagePlacement {
    USHORT style = 0;   // BKA_MAJOR, BKA_MINOR, BKA_STATUSTEXTON
    USHORT order = 0;   // BKA_LAST, BKA_FIRST, BKA_NEXT, BKA_PREV
    ULONG relative = 0; // the page BKA_NEXT and BKA_PREV refer to
    const char *tabText = nullptr;
    HWND window = 0; // a page window made already, or 0
};

bool IsNotebook(HWND hwnd);
// Inserts a page and remembers how to make its dialog; its id, 0 when the notebook refuses.
ULONG InsertPage(HWND notebook, const PagePlacement &placement, PageSource source);
// Makes the page's dialog, with the notebook as parent and owner, unless the page has a window.
void ShowPage(HWND notebook, ULONG pageId);
// The notebook is gone: its pages are forgotten.
void ForgetPages(HWND notebook);

} // namespace shell
