/* The window system: a tree of windows under the desktop, window classes, synchronous messages,
 * activation and focus, key state, the system's controls, dialogs and string resources.
 *
 * Windows are named by 32-bit handles that the system hands out and never reuses while the
 * process lives; 0 means none. Every call checks its handles first and answers a handle that
 * names no window (never created, or destroyed since) with 0, FALSE or null.
 *
 * The window system serves one thread: the thread that creates the windows also sends their
 * messages. Messages are sent, never queued: a window procedure runs before WinSendMsg returns. */
#pragma once

#include "base/types.h"
#include "win/window_styles.h"

WP_BEGIN_DECLS

/* ---- Special window handles ---- */

#define HWND_DESKTOP ((HWND)1) /* the root: its children are the top-level windows */
#define HWND_TOP ((HWND)3)     /* z-order: above every sibling */
#define HWND_BOTTOM ((HWND)4)  /* z-order: below every sibling */

/* ---- Message results and parameters ---- */

#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)MPFROM2SHORT(s1, s2))
#define HWNDFROMMR(mr) ((HWND)(uintptr_t)(mr))

/* ---- WinQueryWindow relations ---- */

#define QW_NEXT 0   /* the next sibling below in the z-order */
#define QW_PREV 1   /* the previous sibling above in the z-order */
#define QW_TOP 2    /* the topmost child */
#define QW_BOTTOM 3 /* the bottommost child */
#define QW_OWNER 4
#define QW_PARENT 5

/* ---- Window words ---- */

/* The application's word at the start of every window's words. Windows of the system's classes
 * have room for one pointer there; windows of a registered class have the class's byte count. */
#define QWL_USER 0

/* ---- WinSetWindowPos ---- */

#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_ACTIVATE 0x0080

/* ---- Frame creation flags (WinCreateStdWindow, FRAMECDATA) ---- */

#define FCF_TITLEBAR 0x00000001
#define FCF_SYSMENU 0x00000002
#define FCF_SIZEBORDER 0x00000008
#define FCF_MINMAX 0x00000030
#define FCF_SHELLPOSITION 0x00000400
#define FCF_TASKLIST 0x00000800
#define FCF_STANDARD 0x00000C3B

/* ---- Messages ----
 * Message numbers are grouped: general window messages below 0x0100, button messages from
 * 0x0120, list messages from 0x0160, notebook messages from 0x0350. */

#define WM_NULL 0x0000
#define WM_CREATE 0x0001  /* mp1: control data; mp2: PCREATESTRUCT. A TRUE result fails creation */
#define WM_DESTROY 0x0002 /* the window and its children still exist while it is handled */
#define WM_SETFOCUS                                                                                \
    0x000F                /* mp1: the other window; mp2: TRUE gaining the focus, FALSE losing it   \
                           */
#define WM_CLOSE 0x0029   /* a frame closes: it destroys itself */
#define WM_CONTROL 0x0030 /* mp1: MPFROM2SHORT(control id, notification code); mp2: see code */
#define WM_INITDLG 0x003B /* mp1: the focus window or 0; mp2: the creation parameter */
/* WM_COMMAND: a menu item was picked or a push button clicked; mp1 MPFROMSHORT(id), mp2
 * MPFROM2SHORT(CMDSRC_MENU or CMDSRC_PUSHBUTTON, FALSE). */
#define WM_COMMAND 0x0020

/* WM_CHAR: a key went down (or up) while the window had the focus. mp1: MPFROMSH2CH(flags,
 * repeat count, scan code); mp2: MPFROM2SHORT(character, virtual key). The character, with
 * KC_CHAR, is the code point the keyboard typed (the Basic Multilingual Plane); the virtual key
 * is valid with KC_VIRTUALKEY. A window answers TRUE for a key it used. */
#define WM_CHAR 0x007A

#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080 /* the key was down already: the keyboard repeats it */

#define MPFROMSH2CH(s, uch1, uch2)                                                                 \
    ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(s)) | ((ULONG)(UCHAR)(uch1) << 16) |                     \
                         ((ULONG)(UCHAR)(uch2) << 24)))
#define CHARMSG_FS(mp1) SHORT1FROMMP(mp1)
#define CHARMSG_CHR(mp2) SHORT1FROMMP(mp2)
#define CHARMSG_VKEY(mp2) SHORT2FROMMP(mp2)

#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2

/* The identifiers of a dialog's OK and Cancel buttons. */
#define DID_OK 1
#define DID_CANCEL 2

/* Message box styles: the buttons it offers (one of them), and which of them Enter presses. */
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_YESNO 0x0004
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100

/* What a message box answers: the identifier of the button the user chose. */
#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_YES 6
#define MBID_NO 7

/* Buttons. BM_SETCHECK: mp1 = new check state, answers the previous one; BM_QUERYCHECK answers
 * the state in its low 16 bits (0 unchecked, 1 checked). */
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125

/* Button notification codes (WM_CONTROL, mp2 = the button's window handle). */
#define BN_CLICKED 1

/* Lists (the drop-down list of a combination box). Indexes and counts are 16-bit.
 * LM_INSERTITEM: mp1 index (0 the front) or LIT_END, mp2 text; answers the index or LIT_ERROR.
 * LM_SELECTITEM: mp1 index, mp2 TRUE to select, FALSE to deselect; answers TRUE or FALSE.
 * LM_QUERYSELECTION: mp1 LIT_FIRST (or the index to search after); answers an index or LIT_NONE.
 * LM_QUERYITEMTEXT: mp1 MPFROM2SHORT(index, buffer size), mp2 buffer; answers the length copied.
 * LM_QUERYITEMTEXTLENGTH: mp1 index; answers the length or LIT_ERROR. */
#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_SELECTITEM 0x0164
#define LM_QUERYSELECTION 0x0165
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168

#define LIT_END (-1)   /* LM_INSERTITEM: append */
#define LIT_FIRST (-1) /* LM_QUERYSELECTION: the first selected item */
#define LIT_NONE (-1)  /* LM_QUERYSELECTION: nothing selected */
#define LIT_ERROR (-3)

/* Combination box notification codes (WM_CONTROL, mp2 = the box's window handle): the
 * selection moved in the list (also while the user goes through the open list), and the user
 * confirmed the item now shown as the box's text. */
#define CBN_SELECTIONCHANGED 4
#define CBN_SELECTIONCONFIRMED 7

/* Entry fields. Positions count bytes of the window text and always fall between characters
 * (a position inside a character is taken back to its start, one past the end to the end).
 * EM_QUERYCHANGED: whether the text changed since the last time it was asked.
 * EM_QUERYSEL: MRFROM2SHORT(first, last) of the selection; equal when nothing is selected.
 * EM_SETSEL: mp1 MPFROM2SHORT(anchor, cursor): selects from the anchor to the cursor, which goes
 *   to the second position; MPFROM2SHORT(0, 0xFFFF) selects everything. Answers TRUE.
 * EM_SETTEXTLIMIT: mp1 the most bytes the user may make the text (32 until set); a longer text
 *   is cut to it. Answers TRUE.
 * EM_CUT, EM_COPY: the selection to the clipboard (cut: and out of the text); EM_CLEAR: the
 *   selection out of the text; EM_PASTE: the clipboard's text in place of the selection, as much
 *   of it as the limit leaves room for. Each answers TRUE when it did what it says. */
#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147

/* Entry field notification codes (WM_CONTROL, mp2 = the field's window handle): it got or lost
 * the focus, its text changed by the user's doing (typing, cutting, pasting), or the user typed
 * more than its limit leaves room for. */
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_OVERFLOW 0x0020

/* Notebooks. Pages are named by 32-bit page identifiers that the notebook hands out; 0 is none.
 * Every message that names a page in mp1 fails (0, FALSE) for an identifier of no page.
 * BKM_INSERTPAGE: mp1 the page BKA_NEXT/BKA_PREV refer to, mp2 MPFROM2SHORT(style, order);
 *   answers the new page's identifier.
 * BKM_TURNTOPAGE: mp1 page; makes it the top page and, when that changes, sends the owner
 *   WM_CONTROL (id, BKN_PAGESELECTED). Answers TRUE or FALSE.
 * BKM_QUERYPAGEID: mp1 page, mp2 MPFROM2SHORT(BKA_FIRST, _LAST, _NEXT, _PREV or _TOP, 0).
 * BKM_SETTABTEXT: only for a page with a tab. BKM_SETSTATUSLINETEXT: for any page.
 * BKM_QUERYTABTEXT, BKM_QUERYSTATUSLINETEXT: mp2 PBOOKTEXT; answer the length copied.
 * BKM_SETPAGEWINDOWHWND: mp2 a window or 0. BKM_QUERYPAGEWINDOWHWND answers it, or 0 once it
 *   is gone. BKM_QUERYPAGESTYLE answers the page's style flags; BKM_QUERYPAGECOUNT the number of
 *   pages. */
#define BKM_INSERTPAGE 0x0355
#define BKM_TURNTOPAGE 0x0357
#define BKM_QUERYPAGECOUNT 0x0358
#define BKM_QUERYPAGEID 0x0359
#define BKM_QUERYPAGEWINDOWHWND 0x035B
#define BKM_QUERYTABTEXT 0x035D
#define BKM_SETPAGEWINDOWHWND 0x0360
#define BKM_SETSTATUSLINETEXT 0x0361
#define BKM_SETTABTEXT 0x0363
#define BKM_QUERYPAGESTYLE 0x0365
#define BKM_QUERYSTATUSLINETEXT 0x0366

/* Page style flags (low half of BKM_INSERTPAGE's mp2). */
#define BKA_STATUSTEXTON 0x0001 /* the page has a status line */
#define BKA_MAJOR 0x0040        /* the page carries a major tab */
#define BKA_MINOR 0x0080        /* the page carries a minor tab */

/* Page order (high half of BKM_INSERTPAGE's mp2, and BKM_QUERYPAGEID's mp2): exactly one. */
#define BKA_LAST 0x0002
#define BKA_FIRST 0x0004
#define BKA_NEXT 0x0008 /* after the page in mp1 */
#define BKA_PREV 0x0010 /* before the page in mp1 */
#define BKA_TOP 0x0020  /* BKM_QUERYPAGEID only: the top page */

/* Notebook notification codes (WM_CONTROL, mp2 = PPAGESELECTNOTIFY). */
#define BKN_PAGESELECTED 130

/* Container notification codes (WM_CONTROL, mp2 = PNOTIFYRECORDENTER): the user opened a
 * record (a double-click on it, or Enter on the selected one), or asked for its pop-up menu (the
 * right button on it, or the menu key with it selected); a menu asked for on the container's
 * empty space names record 0. */
#define CN_ENTER 7
#define CN_CONTEXTMENU 21
/* Dragging a record (WM_CONTROL): the user begins to drag it (CN_INITDRAG, mp2 = PCNRDRAGINIT, to
 * the owner of its container; a TRUE answer refuses the drag), drags it over a container
 * (CN_DRAGOVER: the answer says what a drop would do) or drops it there (CN_DROP), mp2 =
 * PCNRDRAGINFO, to the owner of the container under the pointer. */
#define CN_INITDRAG 3
#define CN_DRAGOVER 4
#define CN_DROP 10

/* CN_DRAGOVER's answer: MRFROM2SHORT(indicator, operation). A drop reaches the owner unless it
 * answered DOR_NEVERDROP: where it answered DOR_NODROP the owner refuses the drop, and may say
 * why. */
#define DOR_NODROP 0x0000    /* not here, maybe elsewhere in the same container */
#define DOR_DROP 0x0001      /* a drop here does the operation */
#define DOR_NEVERDROP 0x0003 /* nowhere in this container: a drop does not reach the owner */
#define DO_MOVE 0x0020

/* Editing a record's title in place. CM_OPENEDIT: mp1 the record's identifier; an entry field
 * opens over the record's title, holding it all selected, with the keyboard in it, and the owner
 * receives WM_CONTROL (id, CN_BEGINEDIT) with a PCNREDITDATA; an owner that answers TRUE keeps
 * the record from being edited. Answers TRUE when the field opened. CM_CLOSEEDIT: mp1 TRUE to
 * keep what was typed, FALSE to drop it; the field closes and the owner receives CN_ENDEDIT with
 * the text typed in pszText, or null when it was dropped. The record's title stays as it was:
 * the owner decides, and sets the records anew. The field also closes, keeping what was typed,
 * when it loses the keyboard, and when the records are set anew. */
#define CM_OPENEDIT 0x0370
#define CM_CLOSEEDIT 0x0371
#define CN_BEGINEDIT 15
#define CN_ENDEDIT 16
/* A key the container leaves to its owner was pressed on it (the Delete key): mp2 =
 * PNOTIFYRECORDKEY, naming the selected record, or record 0 when none is selected. */
#define CN_CHARACTER 11

/* ---- Virtual keys ---- */

#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07 /* Shift+Tab where the keyboard has a key of its own for it */
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09 /* either Shift key */
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_LEFT 0x14
#define VK_UP 0x15
#define VK_RIGHT 0x16
#define VK_DOWN 0x17
#define VK_HOME 0x18
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_ENTER 0x1E
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_CONTEXTMENU 0x5C /* the key that asks for the pop-up menu of what is selected */

/* WinGetKeyState bits. */
#define KS_DOWN 0x8000   /* the key is down */
#define KS_TOGGLE 0x0001 /* flips at every press */

/* ---- Records ---- */

typedef struct _CREATESTRUCT { /* WM_CREATE's mp2 */
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

typedef struct _FRAMECDATA { /* a frame's control data */
    ULONG cb;                /* sizeof(FRAMECDATA) */
    ULONG flCreateFlags;     /* FCF_* */
    HMODULE hmodResources;
    ULONG idResources;
} FRAMECDATA, *PFRAMECDATA;

typedef struct _BOOKTEXT { /* a buffer for BKM_QUERYTABTEXT and BKM_QUERYSTATUSLINETEXT */
    PSZ pString;
    ULONG textLen; /* the buffer's size, terminator included */
} BOOKTEXT, *PBOOKTEXT;

typedef struct _PAGESELECTNOTIFY { /* BKN_PAGESELECTED's mp2 */
    HWND hwndBook;
    ULONG ulPageIdCur; /* the page that was on top, 0 when none */
    ULONG ulPageIdNew; /* the page now on top */
} PAGESELECTNOTIFY, *PPAGESELECTNOTIFY;

typedef struct _NOTIFYRECORDENTER { /* CN_ENTER's and CN_CONTEXTMENU's mp2 */
    HWND hwndCnr;
    ULONG fKey;       /* TRUE when the keyboard, not the mouse, asked */
    ULONG ulRecordId; /* the record's identifier, as its owner gave it */
} NOTIFYRECORDENTER, *PNOTIFYRECORDENTER;

typedef struct _CNREDITDATA { /* CN_BEGINEDIT's and CN_ENDEDIT's mp2 */
    ULONG cb;                 /* sizeof(CNREDITDATA) */
    HWND hwndCnr;
    ULONG ulRecordId;
    PCSZ pszText; /* CN_BEGINEDIT: the title; CN_ENDEDIT: what was typed, null when dropped */
} CNREDITDATA, *PCNREDITDATA;
typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;

typedef struct _CNRDRAGINIT { /* CN_INITDRAG's mp2 */
    HWND hwndCnr;
    ULONG ulRecordId; /* the record dragged */
    LONG x;           /* where the pointer grabbed it: pixels from the top left of its cell */
    LONG y;
} CNRDRAGINIT, *PCNRDRAGINIT;

typedef struct _CNRDRAGINFO { /* CN_DRAGOVER's and CN_DROP's mp2 */
    HWND hwndCnr;             /* the container under the pointer */
    HWND hwndSource;          /* the container the record is dragged from */
    ULONG ulSourceId;         /* the record dragged */
    ULONG fOnRecord;          /* TRUE when the pointer is on a record of hwndCnr */
    ULONG ulRecordId;         /* that record; 0 when fOnRecord is FALSE */
    LONG x;                   /* the pointer in hwndCnr's contents, in pixels from their top */
    LONG y;                   /* left, wherever the container is scrolled to */
} CNRDRAGINFO, *PCNRDRAGINFO;
typedef struct _NOTIFYRECORDKEY { /* CN_CHARACTER's mp2 */
    HWND hwndCnr;
    LONG vkey;        /* the virtual key pressed */
    ULONG ulRecordId; /* the selected record's identifier, or 0 */
} NOTIFYRECORDKEY, *PNOTIFYRECORDKEY;

typedef struct _SWP { /* a window's place: WinQueryWindowPos */
    ULONG fl;         /* SWP_HIDE when the window is not visible, else 0 */
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind; /* the sibling above it, or HWND_TOP */
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
} SWP, *PSWP;

/* ---- Anchor blocks ---- */

/* Gives the calling thread its anchor block; 0 when it has one already. */
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
/* The anchor block of the thread that created the window; for HWND_DESKTOP, the calling
 * thread's. 0 when there is none. */
HAB WinQueryAnchorBlock(HWND hwnd);

/* ---- Window classes and windows ---- */

/* Registers (or re-registers) an application class; names starting with '#' belong to the
 * system. Class styles are accepted and kept for painting, which this system does not do. */
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);
/* Positions and sizes are kept as given (dialog units for windows made from dialog templates).
 * A visible top-level window becomes the active window. */
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
/* A frame (WC_FRAME) titled pszTitle and, when pszClientClass names a class, its client window
 * with identifier FID_CLIENT, owned by the frame. hmod and idResources name the frame's icon and
 * menu resources, which this system does not draw; they are not examined. */
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flStyleClient, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient);
/* The window receives WM_DESTROY while its children still exist, then its children are
 * destroyed the same way, then the window. */
BOOL WinDestroyWindow(HWND hwnd);
/* Gives the window a new procedure and answers the one it had (0 when hwnd names no window or
 * pfnwp is null): the new procedure sees every message first and passes on what it leaves. */
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
/* Whether hwnd names a window; the anchor block is not examined. */
BOOL WinIsWindow(HAB hab, HWND hwnd);

HWND WinQueryWindow(HWND hwnd, LONG cmd);
/* The child of hwndParent with that identifier (the topmost, should several share it). */
HWND WinWindowFromID(HWND hwndParent, ULONG id);
/* Copies the class name, bounded and terminated; answers the length copied. */
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch);
/* Positions count in pixels from the lower left corner of the parent (for a top-level window:
 * of the screen). A top-level frame's place is kept by the screen that shows it: a frame given a
 * size is shown there (made to lie wholly on the screen), and where the user moves or sizes it is
 * what the window holds from then on. A frame with no size yet is placed by the screen. */
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
/* Fills *pswp with the window's position, size and place in the z-order. FALSE for a bad handle
 * or a null pswp, which is then left as it was. */
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);

/* ---- Activation and focus ----
 * Only visible top-level windows are active: activating or focusing a window in a hidden one
 * fails. Activating a window brings it to the top of the z-order; focusing a window activates
 * its top-level window. When the active window is destroyed, the
 * next visible top-level window below it (else the topmost) becomes active and gets the focus. */

HWND WinQueryActiveWindow(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
/* HWND_DESKTOP as the window takes the focus from every window. */
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
HWND WinQueryFocus(HWND hwndDesktop);

/* ---- Messages ---- */

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* The default handling of every window: 0 for every message. */
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* The default handling of a dialog: WM_INITDLG answers FALSE (the system sets the focus);
 * WM_CONTROL answers 0; WM_CLOSE destroys a top-level dialog and does nothing more than answer
 * 0 for a dialog inside another window (a notebook page: the notebook closes its pages); every
 * other message gets the handling of the dialog window's class. A window that is no dialog
 * gets WinDefWindowProc's handling. */
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* ---- Window words and text ---- */

/* index + the size of the value must lie within the window's words. */
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);

/* A null text sets the empty text. */
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
/* Copies the text, bounded and terminated; answers the length copied. */
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);

/* ---- Input ---- */

/* The state of a key with the input being processed: KS_DOWN while it is down, KS_TOGGLE
 * flipped by every press. */
LONG WinGetKeyState(HWND hwndDesktop, LONG vkey);

/* ---- Resources ---- */

/* Copies string id of the module, bounded and terminated, and answers its length; 0 and an
 * empty buffer when the module has no such string. Module 0 has no resources. */
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
/* Creates the dialog idDlg of the module with its dialog procedure and sends it WM_INITDLG with
 * pCreateParams. 0 when the module has no such dialog or a window cannot be created. */
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);

WP_END_DECLS
