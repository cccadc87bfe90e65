/* The shell's base classes: WPObject (every desktop object) with its metaclass M_WPObject, and
 * WPProgram (an object that starts a program) with M_WPProgram. Class libraries derive from them
 * and reach their methods through the class data records below, like any other class. */
#pragma once

#include "som/som.h"

/* Sets out the C interface through which the shell and class libraries reach each other's methods.
   A call such as WPObject_wpOpen takes the token from WPObjectClassData, finds the implementation
   in the object's own method table and calls it as somTD_WPObject_wpOpen, so overrides are
   honoured. SOM_Resolve pastes these names together, which is why record, field and signature type
   must follow one pattern. Tokens are zero until the class has been built, so its NewClass
   function has to run before the first call. */
WP_BEGIN_DECLS

typedef SOMObject WPObject;
/* To the compiler this is the same type as WPObject, so a program object passes as a WPObject
   without a cast, and a plain object passed as a program draws no error. */
typedef SOMObject WPProgram;
typedef SOMClass M_WPObject;
typedef SOMClass M_WPProgram;

/* Views of an object, the `ulView` of wpOpen. */
#define OPEN_DEFAULT 0
#define OPEN_CONTENTS 1
/* The one view WPObject opens itself, and its answer to wpQueryDefaultView. */
#define OPEN_SETTINGS 2
#define OPEN_HELP 3
#define OPEN_RUNNING 4

/* A settings page as an object describes it to the shell: the dialog template (module `resid`,
 * template `dlgid`), the dialog procedure and its creation parameter, tab and placement. `cb` is
 * the size of this record. */
typedef struct _PAGEINFO {
    /* Must equal sizeof(PAGEINFO) exactly, or wpInsertSettingsPage inserts nothing and returns 0. */
    ULONG cb;
    /* A window the caller has already made. It may be null if pfnwp is set; with both null the
       page is refused. */
    HWND hwndPage;
    PFNWP pfnwp;
    ULONG resid;
    PVOID pCreateParams;
    USHORT dlgid;
    /* Of these bits, wpInsertSettingsPage keeps BKA_MAJOR, BKA_MINOR and BKA_STATUSTEXTON and
       drops the rest. */
    USHORT usPageStyleFlags;
    USHORT usPageInsertFlags;
    USHORT usSettingsFlags;
    /* Used as tab text only if the style has BKA_MAJOR or BKA_MINOR; otherwise the page is
       inserted without tab text. */
    PSZ pszName;
    USHORT idDefaultHelpPanel;
    USHORT usReserved2;
    PSZ pszHelpLibraryName;
    USHORT *pHelpSubtable;
    HMODULE hmodHelpSubtable;
    /* The existing page that usPageInsertFlags is relative to, for placements that need one. */
    ULONG ulPageInsertId;
} PAGEINFO;
typedef PAGEINFO *PPAGEINFO;

/* Compiled code reads these fields at fixed offsets, so inserting or reordering one would make
   libraries already built pick up the wrong token. Only the methods WPObject introduces have a
   field. */
typedef struct {
    /* Null until the class is built; the Make functions take a non-null value to mean that it
       exists. */
    SOMClass *classObject;
    /* Tokens count from 1: MethodOf reads entry token - 1, so a token of 5 selects entries[4] and
       0 stands for no method. */
    somMToken wpInitData;
    somMToken wpUnInitData;
    somMToken wpSaveState;
    somMToken wpRestoreState;
    somMToken wpAddSettingsPages;
    somMToken wpOpen;
    somMToken wpSetup;
    somMToken wpSaveLong;
    somMToken wpRestoreLong;
    somMToken wpSaveString;
    somMToken wpRestoreString;
    somMToken wpInsertSettingsPage;
    somMToken wpAllocMem;
    somMToken wpFreeMem;
    somMToken wpSetTitle;
    somMToken wpQueryTitle;
    somMToken wpQueryDefaultView;
} WPObjectClassDataStructure;

typedef struct {
    /* The parent's method table, through which an override calls the inherited implementation. */
    somMethodTab *parentMtab;
    /* A byte offset from the start of an object. For WPObject, one ObjectState pointer lies there. */
    somDToken instanceDataToken;
} WPObjectCClassDataStructure;

/* These tokens are for calls on a class object, whose method table comes from the metaclass, and
   not for calls on the objects of that class. */
typedef struct {
    SOMClass *classObject;
    somMToken wpclsInitData;
    somMToken wpclsUnInitData;
    somMToken wpclsQueryTitle;
} M_WPObjectClassDataStructure;

/* Holds only what WPProgram adds. Methods it overrides are still called through WPObject's record:
   wpSetup on a program object uses WPObjectClassData.wpSetup and lands in the program's version. */
typedef struct {
    SOMClass *classObject;
    somMToken wpSetProgram;
    somMToken wpQueryProgram;
} WPProgramClassDataStructure;

/* Aliases rather than separate structs, so that BuildClass can fill any of them through one
   reference type. */
typedef WPObjectCClassDataStructure M_WPObjectCClassDataStructure;
typedef WPObjectCClassDataStructure WPProgramCClassDataStructure;
typedef WPObjectCClassDataStructure M_WPProgramCClassDataStructure;
/* No tokens, because M_WPProgram only overrides wpclsQueryTitle, whose token is in
   M_WPObjectClassData. */
typedef struct {
    SOMClass *classObject;
} M_WPProgramClassDataStructure;

extern WPObjectClassDataStructure WPObjectClassData;
extern WPObjectCClassDataStructure WPObjectCClassData;
extern M_WPObjectClassDataStructure M_WPObjectClassData;
extern M_WPObjectCClassDataStructure M_WPObjectCClassData;
extern WPProgramClassDataStructure WPProgramClassData;
extern WPProgramCClassDataStructure WPProgramCClassData;
extern M_WPProgramClassDataStructure M_WPProgramClassData;
extern M_WPProgramCClassDataStructure M_WPProgramCClassData;

/* Each of these returns the existing class or builds it, with whatever parents and metaclasses it
   needs. Null means that the version was refused: the major must be 0 or 1 and the minor at most
   2. */
SOMClass *WPObjectNewClass(LONG majorVersion, LONG minorVersion);
SOMClass *M_WPObjectNewClass(LONG majorVersion, LONG minorVersion);
SOMClass *WPProgramNewClass(LONG majorVersion, LONG minorVersion);
SOMClass *M_WPProgramNewClass(LONG majorVersion, LONG minorVersion);

/* Method signatures, for calls by offset resolution. */
typedef void (*somTD_WPObject_wpInitData)(WPObject *somSelf);
typedef void (*somTD_WPObject_wpUnInitData)(WPObject *somSelf);
typedef BOOL (*somTD_WPObject_wpSaveState)(WPObject *somSelf);
typedef BOOL (*somTD_WPObject_wpRestoreState)(WPObject *somSelf, ULONG ulReserved);
typedef BOOL (*somTD_WPObject_wpAddSettingsPages)(WPObject *somSelf, HWND hwndNotebook);
typedef HWND (*somTD_WPObject_wpOpen)(WPObject *somSelf, HWND hwndCnr, ULONG ulView, ULONG param);
typedef BOOL (*somTD_WPObject_wpSetup)(WPObject *somSelf, PSZ pszSetupString);
typedef BOOL (*somTD_WPObject_wpSaveLong)(WPObject *somSelf, PSZ pszClass, ULONG ulKey,
                                          ULONG ulValue);
typedef BOOL (*somTD_WPObject_wpRestoreLong)(WPObject *somSelf, PSZ pszClass, ULONG ulKey,
                                             PULONG pulValue);
typedef BOOL (*somTD_WPObject_wpSaveString)(WPObject *somSelf, PSZ pszClass, ULONG ulKey,
                                            PSZ pszValue);
typedef BOOL (*somTD_WPObject_wpRestoreString)(WPObject *somSelf, PSZ pszClass, ULONG ulKey,
                                               PSZ pszValue, PULONG pcbValue);
/* Returns the id of the new page, or 0 if it was not inserted. */
typedef ULONG (*somTD_WPObject_wpInsertSettingsPage)(WPObject *somSelf, HWND hwndNotebook,
                                                     PPAGEINFO ppageinfo);
typedef PBYTE (*somTD_WPObject_wpAllocMem)(WPObject *somSelf, ULONG cbBytes, PULONG prc);
typedef BOOL (*somTD_WPObject_wpFreeMem)(WPObject *somSelf, PBYTE pByte);
typedef BOOL (*somTD_WPObject_wpSetTitle)(WPObject *somSelf, PSZ pszTitle);
typedef PSZ (*somTD_WPObject_wpQueryTitle)(WPObject *somSelf);
typedef ULONG (*somTD_WPObject_wpQueryDefaultView)(WPObject *somSelf);
typedef void (*somTD_M_WPObject_wpclsInitData)(M_WPObject *somSelf);
typedef void (*somTD_M_WPObject_wpclsUnInitData)(M_WPObject *somSelf);
typedef PSZ (*somTD_M_WPObject_wpclsQueryTitle)(M_WPObject *somSelf);
typedef BOOL (*somTD_WPProgram_wpSetProgram)(WPProgram *somSelf, PSZ pszProgram, PSZ pszParameters,
                                             PSZ pszStartupDir);
typedef BOOL (*somTD_WPProgram_wpQueryProgram)(WPProgram *somSelf, ULONG cbBuffer, PSZ pszProgram,
                                               PSZ pszParameters, PSZ pszStartupDir);

/* The call macros that follow use somSelf twice, to find the method and then as its argument, so
   an expression with side effects would run more than once. */
WP_END_DECLS

/* Calls of the shell's methods by offset resolution. */
#define WPObject_wpInitData(somSelf) SOM_Resolve(somSelf, WPObject, wpInitData)(somSelf)
#define WPObject_wpUnInitData(somSelf) SOM_Resolve(somSelf, WPObject, wpUnInitData)(somSelf)
#define WPObject_wpSaveState(somSelf) SOM_Resolve(somSelf, WPObject, wpSaveState)(somSelf)
#define WPObject_wpRestoreState(somSelf, ulReserved)                                               \
    SOM_Resolve(somSelf, WPObject, wpRestoreState)(somSelf, ulReserved)
#define WPObject_wpAddSettingsPages(somSelf, hwndNotebook)                                         \
    SOM_Resolve(somSelf, WPObject, wpAddSettingsPages)(somSelf, hwndNotebook)
#define WPObject_wpOpen(somSelf, hwndCnr, ulView, param)                                           \
    SOM_Resolve(somSelf, WPObject, wpOpen)(somSelf, hwndCnr, ulView, param)
#define WPObject_wpSetup(somSelf, pszSetupString)                                                  \
    SOM_Resolve(somSelf, WPObject, wpSetup)(somSelf, pszSetupString)
#define WPObject_wpSaveLong(somSelf, pszClass, ulKey, ulValue)                                     \
    SOM_Resolve(somSelf, WPObject, wpSaveLong)(somSelf, pszClass, ulKey, ulValue)
#define WPObject_wpRestoreLong(somSelf, pszClass, ulKey, pulValue)                                 \
    SOM_Resolve(somSelf, WPObject, wpRestoreLong)(somSelf, pszClass, ulKey, pulValue)
#define WPObject_wpInsertSettingsPage(somSelf, hwndNotebook, ppageinfo)                            \
    SOM_Resolve(somSelf, WPObject, wpInsertSettingsPage)(somSelf, hwndNotebook, ppageinfo)
#define WPObject_wpAllocMem(somSelf, cbBytes, prc)                                                 \
    SOM_Resolve(somSelf, WPObject, wpAllocMem)(somSelf, cbBytes, prc)
#define WPObject_wpFreeMem(somSelf, pByte) SOM_Resolve(somSelf, WPObject, wpFreeMem)(somSelf, pByte)
#define WPObject_wpSetTitle(somSelf, pszTitle)                                                     \
    SOM_Resolve(somSelf, WPObject, wpSetTitle)(somSelf, pszTitle)
#define WPObject_wpQueryTitle(somSelf) SOM_Resolve(somSelf, WPObject, wpQueryTitle)(somSelf)
#define WPObject_wpQueryDefaultView(somSelf)                                                       \
    SOM_Resolve(somSelf, WPObject, wpQueryDefaultView)(somSelf)
#define M_WPObject_wpclsInitData(somSelf) SOM_Resolve(somSelf, M_WPObject, wpclsInitData)(somSelf)
#define M_WPObject_wpclsUnInitData(somSelf)                                                        \
    SOM_Resolve(somSelf, M_WPObject, wpclsUnInitData)(somSelf)
#define M_WPObject_wpclsQueryTitle(somSelf)                                                        \
    SOM_Resolve(somSelf, M_WPObject, wpclsQueryTitle)(somSelf)
