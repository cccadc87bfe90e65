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
    // Only a container's notifications carry a record: what other controls send with theirs
    // (a window handle, a number) is no pointer.
    const USHORT code = SHORT2FROMMP(mp1);
    const bool carriesRecord = msg == WM_CONTROL && SHORT1FROMMP(mp1) == FID_CLIENT && mp2 &&
                               (code == CN_ENTER || code == CN_CONTEXTMENU || code == CN_CHARACTER);
    // Both records begin with the container that sent them.
    const bool fromClient =
        carriesRecord &&
        (code == CN_CHARACTER ? static_cast<PNOTIFYRECORDKEY>(PVOIDFROMMP(mp2))->hwndCnr
                              : static_cast<PNOTIFYRECORDENTER>(PVOIDFROMMP(mp2))->hwndCnr) ==
            WinWindowFromID(hwnd, FID_CLIENT);
    // The open may close this very frame; nothing of it is used afterwards.
    if (g_screen && fromClient && (code == CN_ENTER || code == CN_CONTEXTMENU)) {
        auto *notify = static_cast<PNOTIFYRECORDENTER>(PVOIDFROMMP(mp2));
        if (code == CN_ENTER)
            g_screen->RecordEntered(hwnd, notify->ulRecordId);
        else if (notify->ulRecordId == 0)
            g_screen->BackgroundMenu(hwnd);
        else
            g_screen->RecordMenu(hwnd, notify->ulRecordId);
        return 0;
    }
    const bool edit = msg == WM_CONTROL && SHORT1FROMMP(mp1) == FID_CLIENT &&
                      (code == CN_BEGINEDIT || code == CN_ENDEDIT);
    auto *titleEdit = edit ? static_cast<PCNREDITDATA>(PVOIDFROMMP(mp2)) : nullptr;
    if (g_screen && titleEdit && titleEdit->hwndCnr == WinWindowFromID(hwnd, FID_CLIENT)) {
        if (code == CN_BEGINEDIT) // TRUE refuses the edit
            return MRFROMLONG(!g_screen->TitleEditBegins(hwnd, titleEdit->ulRecordId));
        if (titleEdit->pszText)
            g_screen->TitleEdited(hwnd, titleEdit->ulRecordId, titleEdit->pszText);
        return 0;
    }
    // Dragging: the container tells of a drag from it, and of what is dragged over it.
    const bool dragging = g_screen && msg == WM_CONTROL && SHORT1FROMMP(mp1) == FID_CLIENT &&
                          (code == CN_INITDRAG || code == CN_DRAGOVER || code == CN_DROP);
    if (dragging && code == CN_INITDRAG) {
        auto *init = static_cast<PCNRDRAGINIT>(PVOIDFROMMP(mp2));
        if (init && init->hwndCnr == WinWindowFromID(hwnd, FID_CLIENT))
            return MRFROMLONG(!g_screen->DragBegins(hwnd, *init));
    } else if (dragging) {
        auto *info = static_cast<PCNRDRAGINFO>(PVOIDFROMMP(mp2));
        if (info && info->hwndCnr == WinWindowFromID(hwnd, FID_CLIENT)) {
            if (code == CN_DRAGOVER)
                return g_screen->DragOver(hwnd, *info);
            // The drop may close this very frame; nothing of it is used afterwards.
            g_screen->Dropped(hwnd, CNRDRAGINFO(*info));
            return 0;
        }
    }
    if (g_screen && fromClient && code == CN_CHARACTER) {
        auto *notify = static_cast<PNOTIFYRECORDKEY>(PVOIDFROMMP(mp2));
        if (notify->vkey == VK_DELETE && notify->ulRecordId)
            g_screen->DeleteAsked(hwnd, notify->ulRecordId);
        return 0;
    }
    if (g_screen && msg == WM_COMMAND && SHORT1FROMMP(mp2) == CMDSRC_MENU) {
        g_screen->MenuPicked(hwnd, SHORT1FROMMP(mp1));
        return 0;
    }
    // A notebook with changes closes once they are saved; a folder the class closes while an
    // object opens, once the open succeeded.
    if (g_screen && msg == WM_CLOSE && g_screen->CloseAsked(hwnd))
        return 0;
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
