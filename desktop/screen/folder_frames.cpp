#include "screen/folder_frames.h"

#include <map>

#include "screen/screen_session.h"
#include "win/win.h"

namespace desktop::screen {
namespace {

ScreenSession *g_screen = nullptr;

// The procedure each frame had before it listened.
std::map<HWND, PFNWP> &Previous()
{
    static std::map<HWND, PFNWP> previous;
    return previous;
}

MRESULT FolderFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto found = Previous().find(hwnd);
    if (found == Previous().end())
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    PFNWP previous = found->second;
    auto *notify = static_cast<PNOTIFYRECORDENTER>(PVOIDFROMMP(mp2));
    const bool fromClient =
        msg == WM_CONTROL && notify && notify->hwndCnr == WinWindowFromID(hwnd, FID_CLIENT);
    // The open may close this very frame; nothing of it is used afterwards.
    if (g_screen && fromClient && SHORT2FROMMP(mp1) == CN_ENTER) {
        g_screen->RecordEntered(hwnd, notify->ulRecordId);
        return 0;
    }
    if (g_screen && fromClient && SHORT2FROMMP(mp1) == CN_CONTEXTMENU) {
        g_screen->RecordMenu(hwnd, notify->ulRecordId);
        return 0;
    }
    if (g_screen && msg == WM_COMMAND) {
        g_screen->MenuPicked(hwnd, SHORT1FROMMP(mp1));
        return 0;
    }
    if (msg == WM_DESTROY) {
        if (g_screen)
            g_screen->FrameClosing(hwnd);
        Previous().erase(hwnd);
    }
    return previous(hwnd, msg, mp1, mp2);
}

} // namespace

void SetFrameListener(ScreenSession *screen)
{
    g_screen = screen;
}

bool ListenToFrame(HWND frame)
{
    if (Previous().contains(frame))
        return true;
    PFNWP previous = WinSubclassWindow(frame, FolderFrameProc);
    if (!previous)
        return false;
    Previous()[frame] = previous;
    return true;
}

} // namespace desktop::screen
