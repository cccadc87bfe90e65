/* WPTessik: a program object that closes the folder window it is opened from, when the
 * folder-closing key is held down or, per object, when its settings notebook is opened or its
 * program started; with a "Folder" tab of two pages in its settings notebook.
 *
 * Every method is reached by offset resolution through the class data records, also between the
 * library's own methods; every method of WPTessik finds its instance data first and then writes
 * its entry trace. */
#include <string.h>

#include "modules/dos.h"
#include "profile/prf.h"
#include "win/win.h"
#include "wptessik_ids.h"

#include "wptessik.ih"

#define CCHBUFFER 260

/* The folder-closing key: one per process, refreshed from the user profile at every open. */
static ULONG vkClosingKey;
/* The library's module handle, 0 until a lookup succeeds, and the class title. */
static HMODULE hmodClass;
static CHAR szClassTitle[CCHBUFFER];

static CHAR szProfileApp[] = "WPTessik";
static CHAR szProfileKey[] = "WPTessik";
static CHAR szContainerClass[] = WC_CONTAINER;

/* The keys that can close a folder, in the order the key page lists them; entry i has the name
 * string IDS_KEYNAME_FIRST + i. */
static const ULONG aulKeyTable[] = {VK_SHIFT, VK_F1, VK_F2, VK_F3,  VK_F4,  VK_F5, VK_F6,
                                    VK_F7,    VK_F8, VK_F9, VK_F10, VK_F11, VK_F12};
#define KEYTABLE_ENTRIES ((SHORT)(sizeof aulKeyTable / sizeof aulKeyTable[0]))

/* The window data of the two settings pages, allocated through the object. */
typedef struct {
    USHORT cb;
    WPTessik *somSelf;
    ULONG ulFlags;
} OPTIONPAGEDATA, *POPTIONPAGEDATA;

typedef struct {
    USHORT cb;
    WPTessik *somSelf;
} KEYPAGEDATA, *PKEYPAGEDATA;

static MRESULT FolderOptionPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
static MRESULT FolderKeyPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* Loads the name of key table entry i into a 260-byte buffer; returns its length, 0 when it
 * could not be loaded. */
static LONG LoadKeyName(WPTessik *somSelf, SHORT i, PSZ pszBuffer)
{
    HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    HMODULE hmod = M_WPTessik_clsQueryModuleHandle(SOMObject_somGetClass(somSelf));
    return WinLoadString(hab, hmod, IDS_KEYNAME_FIRST + i, CCHBUFFER, pszBuffer);
}

/* ---- Folder-close flags and the object's life ---- */

static ULONG wptessik_QueryFolderClose(WPTessik *somSelf)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    WPTessikMethodDebug("WPTessik", "wptessik_QueryFolderClose");

    return somThis->ulFolderClose;
}

static void wptessik_SetFolderClose(WPTessik *somSelf, ULONG ulFlags)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    WPTessikMethodDebug("WPTessik", "wptessik_SetFolderClose");

    somThis->ulFolderClose = ulFlags;
}

static void wptessik_wpInitData(WPTessik *somSelf)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    WPTessikMethodDebug("WPTessik", "wptessik_wpInitData");

    somThis->ulFolderClose = 0;
    WPTessik_parent_WPProgram_wpInitData(somSelf);
}

static void wptessik_wpUnInitData(WPTessik *somSelf)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    (void)somThis;
    WPTessikMethodDebug("WPTessik", "wptessik_wpUnInitData");

    WPTessik_parent_WPProgram_wpUnInitData(somSelf);
}

/* The flags are stored under the class title, so they are found again only under the same
 * title text. */
static BOOL wptessik_wpSaveState(WPTessik *somSelf)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    WPTessikMethodDebug("WPTessik", "wptessik_wpSaveState");

    WPObject_wpSaveLong(somSelf, szClassTitle, 1, somThis->ulFolderClose);
    return WPTessik_parent_WPProgram_wpSaveState(somSelf);
}

static BOOL wptessik_wpRestoreState(WPTessik *somSelf, ULONG ulReserved)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    WPTessikMethodDebug("WPTessik", "wptessik_wpRestoreState");

    WPObject_wpRestoreLong(somSelf, szClassTitle, 1, &somThis->ulFolderClose);
    return WPTessik_parent_WPProgram_wpRestoreState(somSelf, ulReserved);
}

static BOOL wptessik_wpSetup(WPTessik *somSelf, PSZ pszSetupString)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    (void)somThis;
    WPTessikMethodDebug("WPTessik", "wptessik_wpSetup");

    return WPTessik_parent_WPProgram_wpSetup(somSelf, pszSetupString);
}

/* ---- Opening with folder closing ---- */

/* Reads the folder-closing key from the user profile; an entry that cannot be read, or that is
 * not four bytes long, means the Shift keys. */
static void RefreshClosingKey(void)
{
    ULONG ulKey = 0;
    ULONG cb = sizeof ulKey;
    if (PrfQueryProfileData(HINI_USERPROFILE, szProfileApp, szProfileKey, &ulKey, &cb) &&
        cb == sizeof ulKey)
        vkClosingKey = ulKey;
    else
        vkClosingKey = VK_SHIFT;
}

/* Closes the active frame when it has a window below it and its client is a container: the
 * folder window the object is being opened from. */
static void CloseActiveFolder(void)
{
    CHAR szClass[CCHBUFFER];
    HWND hwndActive = WinQueryActiveWindow(HWND_DESKTOP);
    if (!hwndActive)
        return;
    if (!WinQueryWindow(hwndActive, QW_NEXT))
        return;
    HWND hwndClient = WinWindowFromID(hwndActive, FID_CLIENT);
    if (!hwndClient)
        return;
    /* Only a class name that was read is compared. */
    if (WinQueryClassName(hwndClient, sizeof szClass, szClass) <= 0)
        return;
    if (strcmp(szClass, szContainerClass) != 0)
        return;
    WinSendMsg(hwndActive, WM_CLOSE, MPVOID, MPVOID);
}

static HWND wptessik_wpOpen(WPTessik *somSelf, HWND hwndCnr, ULONG ulView, ULONG param)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    WPTessikMethodDebug("WPTessik", "wptessik_wpOpen");

    RefreshClosingKey();

    BOOL fClose;
    if (WinGetKeyState(HWND_DESKTOP, vkClosingKey) & KS_DOWN)
        fClose = TRUE;
    else if (ulView == OPEN_SETTINGS)
        fClose = (somThis->ulFolderClose & FOLDERCLOSE_ON_SETTINGS) != 0;
    else if (ulView == OPEN_RUNNING)
        fClose = (somThis->ulFolderClose & FOLDERCLOSE_ON_RUN) != 0;
    else
        fClose = FALSE;

    if (fClose)
        CloseActiveFolder();

    HWND hwndView = WPTessik_parent_WPProgram_wpOpen(somSelf, hwndCnr, ulView, param);

    if (fClose)
        WinSetFocus(HWND_DESKTOP, hwndView);
    return hwndView;
}

/* ---- Key table ---- */

/* A code outside the table empties the buffer, so that no page shows a name that is not the
 * current key. */
static void wptessik_FindKeyFromScancode(WPTessik *somSelf, ULONG ulKey, PSZ pszBuffer)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    (void)somThis;
    WPTessikMethodDebug("WPTessik", "wptessik_FindKeyFromScancode");

    for (SHORT i = 0; i < KEYTABLE_ENTRIES; i++) {
        if (aulKeyTable[i] == ulKey) {
            LoadKeyName(somSelf, i, pszBuffer);
            return;
        }
    }
    if (pszBuffer)
        pszBuffer[0] = '\0';
}

/* A name that could not be loaded matches nothing, not even an empty key name. */
static ULONG wptessik_FindScancodeFromKey(WPTessik *somSelf, PSZ pszKey)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    (void)somThis;
    WPTessikMethodDebug("WPTessik", "wptessik_FindScancodeFromKey");

    CHAR szName[CCHBUFFER];
    SHORT i;
    for (i = 0; i < KEYTABLE_ENTRIES; i++) {
        szName[0] = '\0';
        if (LoadKeyName(somSelf, i, szName) > 0 && pszKey && strcmp(pszKey, szName) == 0)
            break;
    }
    return i < KEYTABLE_ENTRIES ? aulKeyTable[i] : 0;
}

/* ---- Settings pages ---- */

static BOOL wptessik_wpAddSettingsPages(WPTessik *somSelf, HWND hwndNotebook)
{
    WPTessikData *somThis = WPTessikGetData(somSelf);
    (void)somThis;
    WPTessikMethodDebug("WPTessik", "wptessik_wpAddSettingsPages");

    if (!WPTessik_parent_WPProgram_wpAddSettingsPages(somSelf, hwndNotebook))
        return FALSE;
    if (!WPTessik_AddFolderOptionPage(somSelf, hwndNotebook))
        return FALSE;
    if (!WPTessik_AddFolderKeyPage(somSelf, hwndNotebook))
        return FALSE;
    return TRUE;
}

/* Describes one page of the "Folder" tab to the shell, inserts it last and sets its status
 * line, also when the shell refused the page (identifier 0). */
static ULONG InsertFolderPage(WPTessik *somSelf, HWND hwndNotebook, PFNWP pfnwp, USHORT dlgid,
                              USHORT usPageStyleFlags, PSZ pszName, PSZ pszStatus)
{
    PAGEINFO pageinfo;
    memset(&pageinfo, 0, sizeof pageinfo);
    pageinfo.cb = sizeof pageinfo;
    pageinfo.hwndPage = 0;
    pageinfo.pfnwp = pfnwp;
    pageinfo.resid = hmodClass;
    pageinfo.pCreateParams = somSelf;
    pageinfo.dlgid = dlgid;
    pageinfo.usPageStyleFlags = usPageStyleFlags;
    pageinfo.usPageInsertFlags = BKA_LAST;
    pageinfo.pszName = pszName;

    ULONG ulPageId = WPObject_wpInsertSettingsPage(somSelf, hwndNotebook, &pageinfo);
    WinSendMsg(hwndNotebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(ulPageId), MPFROMP(pszStatus));
    return ulPageId;
}

static ULONG wptessik_AddFolderOptionPage(WPTessik *somSelf, HWND hwndNotebook)
{
    static CHAR szTab[] = "Folder";
    static CHAR szStatus[] = "Folder - Page 1 of 2 ";
    WPTessikData *somThis = WPTessikGetData(somSelf);
    (void)somThis;
    WPTessikMethodDebug("WPTessik", "wptessik_AddFolderOptionPage");

    return InsertFolderPage(somSelf, hwndNotebook, FolderOptionPageProc, IDD_FOLDEROPTION,
                            BKA_MAJOR | BKA_STATUSTEXTON, szTab, szStatus);
}

static ULONG wptessik_AddFolderKeyPage(WPTessik *somSelf, HWND hwndNotebook)
{
    static CHAR szStatus[] = "Folder - Page 2 of 2 ";
    WPTessikData *somThis = WPTessikGetData(somSelf);
    (void)somThis;
    WPTessikMethodDebug("WPTessik", "wptessik_AddFolderKeyPage");

    return InsertFolderPage(somSelf, hwndNotebook, FolderKeyPageProc, IDD_FOLDERKEY,
                            BKA_STATUSTEXTON, NULL, szStatus);
}

/* Gives a page's window data back to the object it came from; from then on the page has none. */
static void ReleasePageData(HWND hwnd, WPTessik *somSelf, PVOID pData)
{
    WinSetWindowPtr(hwnd, QWL_USER, NULL);
    WPObject_wpFreeMem(somSelf, (PBYTE)pData);
}

/* Page 1: the object's two folder-close options as check boxes. Every click hands the page's
 * copy of the flags to the object; the object is saved with its next state save. */
static MRESULT FolderOptionPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    POPTIONPAGEDATA pData;

    switch (msg) {
    case WM_INITDLG: {
        WPTessik *somSelf = (WPTessik *)PVOIDFROMMP(mp2);
        pData = (POPTIONPAGEDATA)WPObject_wpAllocMem(somSelf, sizeof(OPTIONPAGEDATA), NULL);
        if (!pData)
            break;
        memset(pData, 0, sizeof(OPTIONPAGEDATA));
        pData->cb = sizeof(OPTIONPAGEDATA);
        pData->somSelf = somSelf;
        pData->ulFlags = WPTessik_QueryFolderClose(somSelf);
        WinSetWindowPtr(hwnd, QWL_USER, pData);
        WinSendMsg(WinWindowFromID(hwnd, IDC_CLOSEONSETTINGS), BM_SETCHECK,
                   MPFROMSHORT((pData->ulFlags & FOLDERCLOSE_ON_SETTINGS) ? 1 : 0), MPVOID);
        WinSendMsg(WinWindowFromID(hwnd, IDC_CLOSEONRUN), BM_SETCHECK,
                   MPFROMSHORT((pData->ulFlags & FOLDERCLOSE_ON_RUN) ? 1 : 0), MPVOID);
        return MRFROMLONG(1);
    }

    case WM_CONTROL: {
        pData = (POPTIONPAGEDATA)WinQueryWindowPtr(hwnd, QWL_USER);
        if (!pData)
            break;
        USHORT usId = SHORT1FROMMP(mp1);
        USHORT usCode = SHORT2FROMMP(mp1);
        if (usCode == BN_CLICKED && (usId == IDC_CLOSEONSETTINGS || usId == IDC_CLOSEONRUN)) {
            ULONG ulFlag =
                usId == IDC_CLOSEONSETTINGS ? FOLDERCLOSE_ON_SETTINGS : FOLDERCLOSE_ON_RUN;
            USHORT usState = SHORT1FROMMR(
                WinSendMsg(WinWindowFromID(hwnd, usId), BM_QUERYCHECK, MPVOID, MPVOID));
            if (usState == 1)
                pData->ulFlags |= ulFlag;
            else if (usState == 0)
                pData->ulFlags &= ~ulFlag;
            WPTessik_SetFolderClose(pData->somSelf, pData->ulFlags);
        }
        return MRFROMLONG(1);
    }

    case WM_CLOSE:
        pData = (POPTIONPAGEDATA)WinQueryWindowPtr(hwnd, QWL_USER);
        if (pData)
            ReleasePageData(hwnd, pData->somSelf, pData);
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

/* Page 2: the folder-closing key, shared by every object of the class. A confirmed pick in the
 * list becomes the key of this process and is written to the user profile at once, where the
 * next open in any process reads it. */
static MRESULT FolderKeyPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    CHAR szBuffer[CCHBUFFER];
    PKEYPAGEDATA pData;

    szBuffer[0] = '\0';
    switch (msg) {
    case WM_INITDLG: {
        WPTessik *somSelf = (WPTessik *)PVOIDFROMMP(mp2);
        pData = (PKEYPAGEDATA)WPObject_wpAllocMem(somSelf, sizeof(KEYPAGEDATA), NULL);
        if (!pData)
            break;
        memset(pData, 0, sizeof(KEYPAGEDATA));
        pData->cb = sizeof(KEYPAGEDATA);
        pData->somSelf = somSelf;
        WinSetWindowPtr(hwnd, QWL_USER, pData);
        for (SHORT i = 0; i < KEYTABLE_ENTRIES; i++) {
            LoadKeyName(somSelf, i, szBuffer);
            WinSendMsg(WinWindowFromID(hwnd, IDC_KEYLIST), LM_INSERTITEM, MPFROM2SHORT(LIT_END, 0),
                       MPFROMP(szBuffer));
        }
        WPTessik_FindKeyFromScancode(somSelf, vkClosingKey, szBuffer);
        WinSetWindowText(WinWindowFromID(hwnd, IDC_KEYLIST), szBuffer);
        return MRFROMLONG(1);
    }

    case WM_CONTROL:
        pData = (PKEYPAGEDATA)WinQueryWindowPtr(hwnd, QWL_USER);
        if (!pData)
            break;
        if (SHORT1FROMMP(mp1) == IDC_KEYLIST && SHORT2FROMMP(mp1) == CBN_SELECTIONCONFIRMED) {
            WinQueryWindowText(WinWindowFromID(hwnd, IDC_KEYLIST), CCHBUFFER, szBuffer);
            vkClosingKey = WPTessik_FindScancodeFromKey(pData->somSelf, szBuffer);
            PrfWriteProfileData(HINI_USERPROFILE, szProfileApp, szProfileKey, &vkClosingKey,
                                sizeof vkClosingKey);
        }
        return MRFROMLONG(1);

    case WM_CLOSE:
        pData = (PKEYPAGEDATA)WinQueryWindowPtr(hwnd, QWL_USER);
        if (pData)
            ReleasePageData(hwnd, pData->somSelf, pData);
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

/* ---- Class methods: module handle and class title ---- */

static HMODULE wptessikM_clsQueryModuleHandle(M_WPTessik *somSelf)
{
    (void)somSelf;
    WPTessikMethodDebug("M_WPTessik", "wptessikM_clsQueryModuleHandle");

    if (hmodClass)
        return hmodClass;
    somId idClass = somIdFromString("WPTessik");
    PCSZ pszFile = SOMClassMgr_somLocateClassFile(SOMClassMgrObject, idClass, WPTessik_MajorVersion,
                                                  WPTessik_MinorVersion);
    if (pszFile)
        DosQueryModuleHandle(pszFile, &hmodClass);
    return hmodClass;
}

/* A title longer than the buffer is cut and terminated. */
static void wptessikM_wpclsInitData(M_WPTessik *somSelf)
{
    WPTessikMethodDebug("M_WPTessik", "wptessikM_wpclsInitData");

    M_WPTessik_parent_M_WPProgram_wpclsInitData(somSelf);
    HMODULE hmod = M_WPTessik_clsQueryModuleHandle(somSelf);
    HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    if (WinLoadString(hab, hmod, IDS_CLASSTITLE, sizeof szClassTitle, szClassTitle) == 0) {
        PSZ pszParentTitle = M_WPTessik_parent_M_WPProgram_wpclsQueryTitle(somSelf);
        szClassTitle[0] = '\0';
        if (pszParentTitle)
            strncat(szClassTitle, pszParentTitle, sizeof szClassTitle - 1);
    }
}

static void wptessikM_wpclsUnInitData(M_WPTessik *somSelf)
{
    WPTessikMethodDebug("M_WPTessik", "wptessikM_wpclsUnInitData");

    M_WPTessik_parent_M_WPProgram_wpclsUnInitData(somSelf);
}

static PSZ wptessikM_wpclsQueryTitle(M_WPTessik *somSelf)
{
    WPTessikMethodDebug("M_WPTessik", "wptessikM_wpclsQueryTitle");

    if (szClassTitle[0] != '\0')
        return szClassTitle;
    return M_WPTessik_parent_M_WPProgram_wpclsQueryTitle(somSelf);
}
