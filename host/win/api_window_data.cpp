// Public calls on a window's words and text.
#include "spy/spy.h"
#include "win/bounded_copy.h"
#include "win/driver_notices.h"
#include "win/win.h"
#include "win/window_tree.h"
#include "win/window_words.h"

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p)
{
    // The pointer's own bytes are stored at index, not what it points to, so the pointed-to data
    // must outlive its use through the window.
    bool done =
        !spy::ShouldFail("WinSetWindowPtr") && win::SetWindowWord(hwnd, index, &p, sizeof p);
    return spy::Ret("WinSetWindowPtr", BOOL(done), {spy::V(hwnd), spy::V(index), spy::V(p)});
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index)
{
    PVOID p = nullptr;
    // Cleared again after a failed query, so that the caller gets null whatever was written to p
    // before the failure.
    if (spy::ShouldFail("WinQueryWindowPtr") || !win::QueryWindowWord(hwnd, index, &p, sizeof p))
        p = nullptr;
    return spy::Ret("WinQueryWindowPtr", p, {spy::V(hwnd), spy::V(index)});
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul)
{
    // The width stored is that of a ULONG. A value set here should be read by WinQueryWindowULong,
    // because the pointer calls move sizeof(PVOID) bytes, which can be more.
    bool done =
        !spy::ShouldFail("WinSetWindowULong") && win::SetWindowWord(hwnd, index, &ul, sizeof ul);
    return spy::Ret("WinSetWindowULong", BOOL(done), {spy::V(hwnd), spy::V(index), spy::V(ul)});
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
    ULONG ul = 0;
    // A failure gives 0, which the caller cannot tell from a stored 0.
    if (spy::ShouldFail("WinQueryWindowULong") ||
        !win::QueryWindowWord(hwnd, index, &ul, sizeof ul))
        ul = 0;
    return spy::Ret("WinQueryWindowULong", ul, {spy::V(hwnd), spy::V(index)});
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    win::Window *window = spy::ShouldFail("WinSetWindowText") ? nullptr : win::Get(hwnd);
    if (window) {
        // A null text empties the window's text; a std::string must not be assigned a null
        // pointer. The text is set directly, without a message to the window's procedure.
        window->text = pszText ? pszText : "";
        win::NoticeLook(hwnd);
    }
    return spy::Ret("WinSetWindowText", BOOL(window != nullptr),
                    {spy::V(hwnd), spy::Text(pszText)});
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer)
{
    const win::Window *window = spy::ShouldFail("WinQueryWindowText") ? nullptr : win::Get(hwnd);
    // Also on failure the caller's buffer holds a terminated (empty) text.
    LONG copied = win::CopyBounded(window ? window->text : "", cchBufferMax, pchBuffer);
    return spy::Ret("WinQueryWindowText", copied,
                    {spy::V(hwnd), spy::V(cchBufferMax), spy::V(pchBuffer)});
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
    const win::Window *window = win::Get(hwnd);
    // Counts without the terminator: for "abc" this is 3, and WinQueryWindowText needs a
    // cchBufferMax of 4 to copy it whole.
    LONG length = window ? static_cast<LONG>(window->text.size()) : 0;
    return spy::Ret("WinQueryWindowTextLength", length, {spy::V(hwnd)});
}
