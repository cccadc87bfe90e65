/* The class interface of WPTessik, a program object that can close the folder window it is
 * opened from, and of its metaclass M_WPTessik: the class data records through which every
 * method is reached, the method signatures and the calls by offset resolution. */
#pragma once

#include "shell/wpobject.h"

WP_BEGIN_DECLS

typedef WPProgram WPTessik;
/* The metaclass adds no type of its own either: class objects are handled as M_WPProgram, so the
   compiler does not tell the two apart. */
typedef M_WPProgram M_WPTessik;

#define WPTessik_MajorVersion 1
#define WPTessik_MinorVersion 8

/* The folder-close flags of an object. */
#define FOLDERCLOSE_ON_SETTINGS 0x1
/* Separate bits, so both may be set: 0x1 | 0x2 gives 3. The value is saved in the object's state,
   so renumbering would change the meaning of stored objects. */
#define FOLDERCLOSE_ON_RUN 0x2

/* SOM_Resolve picks a token by member name, so each name must match its call macro below. Callers
   compile in the offsets, so reordering members breaks code that is not rebuilt. */
typedef struct {
    SOMClass *classObject;
    somMToken QueryFolderClose;
    somMToken SetFolderClose;
    somMToken AddFolderOptionPage;
    somMToken AddFolderKeyPage;
    somMToken FindKeyFromScancode;
    somMToken FindScancodeFromKey;
} WPTessikClassDataStructure;

typedef struct {
    somMethodTab *parentMtab;
    somDToken instanceDataToken;
} WPTessikCClassDataStructure;

typedef struct {
    SOMClass *classObject;
    somMToken clsQueryModuleHandle;
} M_WPTessikClassDataStructure;

typedef struct {
    somMethodTab *parentMtab;
    somDToken instanceDataToken;
} M_WPTessikCClassDataStructure;

extern WPTessikClassDataStructure WPTessikClassData;
extern WPTessikCClassDataStructure WPTessikCClassData;
extern M_WPTessikClassDataStructure M_WPTessikClassData;
extern M_WPTessikCClassDataStructure M_WPTessikCClassData;

SOMClass *WPTessikNewClass(LONG majorVersion, LONG minorVersion);
SOMClass *M_WPTessikNewClass(LONG majorVersion, LONG minorVersion);

typedef ULONG (*somTD_WPTessik_QueryFolderClose)(WPTessik *somSelf);
typedef void (*somTD_WPTessik_SetFolderClose)(WPTessik *somSelf, ULONG ulFlags);
/* Returns the page identifier, 0 when the shell refused the page; wpAddSettingsPages then stops.
   This page carries the major tab, so it goes in before the key page. */
typedef ULONG (*somTD_WPTessik_AddFolderOptionPage)(WPTessik *somSelf, HWND hwndNotebook);
typedef ULONG (*somTD_WPTessik_AddFolderKeyPage)(WPTessik *somSelf, HWND hwndNotebook);
/* pszBuffer must hold 260 bytes, the size LoadKeyName passes on; a code outside the key table
   leaves it empty. */
typedef void (*somTD_WPTessik_FindKeyFromScancode)(WPTessik *somSelf, ULONG ulKey, PSZ pszBuffer);
/* Returns 0 when no loaded name matches; the text of string 104 is entry 3 and gives VK_F3. */
typedef ULONG (*somTD_WPTessik_FindScancodeFromKey)(WPTessik *somSelf, PSZ pszKey);
typedef HMODULE (*somTD_M_WPTessik_clsQueryModuleHandle)(M_WPTessik *somSelf);

/* The macros below use somSelf twice, to resolve and as the argument, so pass an expression
   without side effects. */
WP_END_DECLS

#define WPTessik_QueryFolderClose(somSelf) SOM_Resolve(somSelf, WPTessik, QueryFolderClose)(somSelf)
#define WPTessik_SetFolderClose(somSelf, ulFlags)                                                  \
    SOM_Resolve(somSelf, WPTessik, SetFolderClose)(somSelf, ulFlags)
#define WPTessik_AddFolderOptionPage(somSelf, hwndNotebook)                                        \
    SOM_Resolve(somSelf, WPTessik, AddFolderOptionPage)(somSelf, hwndNotebook)
#define WPTessik_AddFolderKeyPage(somSelf, hwndNotebook)                                           \
    SOM_Resolve(somSelf, WPTessik, AddFolderKeyPage)(somSelf, hwndNotebook)
#define WPTessik_FindKeyFromScancode(somSelf, ulKey, pszBuffer)                                    \
    SOM_Resolve(somSelf, WPTessik, FindKeyFromScancode)(somSelf, ulKey, pszBuffer)
#define WPTessik_FindScancodeFromKey(somSelf, pszKey)                                              \
    SOM_Resolve(somSelf, WPTessik, FindScancodeFromKey)(somSelf, pszKey)
#define M_WPTessik_clsQueryModuleHandle(somSelf)                                                   \
    SOM_Resolve(somSelf, M_WPTessik, clsQueryModuleHandle)(somSelf)
