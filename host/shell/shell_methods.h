// The implementations of the shell classes' methods, installed in their method tables.
#pragma once

#include "shell/object_state.h"

namespace shell {

// Free functions that take the object as an explicit first argument; shell_classes.cpp casts them
// to one pointer type and installs them under the name after the prefix. Callers reach them by
// token through the somTD_ types in wpobject.h, so a parameter list has to change in both places
// together. A direct call skips the override a derived class may have installed.
void wpobject_wpInitData(WPObject *somSelf);
void wpobject_wpUnInitData(WPObject *somSelf);
BOOL wpobject_wpSaveState(WPObject *somSelf);
BOOL wpobject_wpRestoreState(WPObject *somSelf, ULONG ulReserved);
BOOL wpobject_wpAddSettingsPages(WPObject *somSelf, HWND hwndNotebook);
// Opens OPEN_SETTINGS only; other values, OPEN_DEFAULT included, give 0.
HWND wpobject_wpOpen(WPObject *somSelf, HWND hwndCnr, ULONG ulView, ULONG param);
BOOL wpobject_wpSetup(WPObject *somSelf, PSZ pszSetupString);
BOOL wpobject_wpSaveLong(WPObject *somSelf, PSZ pszClass, ULONG ulKey, ULONG ulValue);
BOOL wpobject_wpRestoreLong(WPObject *somSelf, PSZ pszClass, ULONG ulKey, PULONG pulValue);
BOOL wpobject_wpSaveString(WPObject *somSelf, PSZ pszClass, ULONG ulKey, PSZ pszValue);
BOOL wpobject_wpRestoreString(WPObject *somSelf, PSZ pszClass, ULONG ulKey, PSZ pszValue,
                              PULONG pcbValue);
// Gives the page id, or 0 when the record's size is wrong or it has neither a window nor a dialog
// procedure.
ULONG wpobject_wpInsertSettingsPage(WPObject *somSelf, HWND hwndNotebook, PPAGEINFO ppageinfo);
PBYTE wpobject_wpAllocMem(WPObject *somSelf, ULONG cbBytes, PULONG prc);
BOOL wpobject_wpFreeMem(WPObject *somSelf, PBYTE pByte);
BOOL wpobject_wpSetTitle(WPObject *somSelf, PSZ pszTitle);
PSZ wpobject_wpQueryTitle(WPObject *somSelf);
ULONG wpobject_wpQueryDefaultView(WPObject *somSelf);

void wpobjectM_wpclsInitData(M_WPObject *somSelf);
void wpobjectM_wpclsUnInitData(M_WPObject *somSelf);
PSZ wpobjectM_wpclsQueryTitle(M_WPObject *somSelf);

void wpprogram_wpInitData(WPProgram *somSelf);
void wpprogram_wpUnInitData(WPProgram *somSelf);
BOOL wpprogram_wpSaveState(WPProgram *somSelf);
BOOL wpprogram_wpRestoreState(WPProgram *somSelf, ULONG ulReserved);
BOOL wpprogram_wpSetup(WPProgram *somSelf, PSZ pszSetupString);
BOOL wpprogram_wpAddSettingsPages(WPProgram *somSelf, HWND hwndNotebook);
HWND wpprogram_wpOpen(WPProgram *somSelf, HWND hwndCnr, ULONG ulView, ULONG param);
ULONG wpprogram_wpQueryDefaultView(WPProgram *somSelf);
BOOL wpprogram_wpSetProgram(WPProgram *somSelf, PSZ pszProgram, PSZ pszParameters,
                            PSZ pszStartupDir);
BOOL wpprogram_wpQueryProgram(WPProgram *somSelf, ULONG cbBuffer, PSZ pszProgram, PSZ pszParameters,
                              PSZ pszStartupDir);

// Here somSelf is a class object, not a desktop object, as for the wpobjectM_ functions.
PSZ wpprogramM_wpclsQueryTitle(M_WPProgram *somSelf);

} // namespace shell
