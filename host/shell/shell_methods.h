// The implementations of the shell classes' methods, installed in their method tables.
#pragma once

#include "shell/object_state.h"

namespace shell {

void WPObject_wpInitData(WPObject *somSelf);
void WPObject_wpUnInitData(WPObject *somSelf);
BOOL WPObject_wpSaveState(WPObject *somSelf);
BOOL WPObject_wpRestoreState(WPObject *somSelf, ULONG ulReserved);
BOOL WPObject_wpAddSettingsPages(WPObject *somSelf, HWND hwndNotebook);
HWND WPObject_wpOpen(WPObject *somSelf, HWND hwndCnr, ULONG ulView, ULONG param);
BOOL WPObject_wpSetup(WPObject *somSelf, PSZ pszSetupString);
BOOL WPObject_wpSaveLong(WPObject *somSelf, PSZ pszClass, ULONG ulKey, ULONG ulValue);
BOOL WPObject_wpRestoreLong(WPObject *somSelf, PSZ pszClass, ULONG ulKey, PULONG pulValue);
BOOL WPObject_wpSaveString(WPObject *somSelf, PSZ pszClass, ULONG ulKey, PSZ pszValue);
BOOL WPObject_wpRestoreString(WPObject *somSelf, PSZ pszClass, ULONG ulKey, PSZ pszValue,
                              PULONG pcbValue);
ULONG WPObject_wpInsertSettingsPage(WPObject *somSelf, HWND hwndNotebook, PPAGEINFO ppageinfo);
PBYTE WPObject_wpAllocMem(WPObject *somSelf, ULONG cbBytes, PULONG prc);
BOOL WPObject_wpFreeMem(WPObject *somSelf, PBYTE pByte);
BOOL WPObject_wpSetTitle(WPObject *somSelf, PSZ pszTitle);
PSZ WPObject_wpQueryTitle(WPObject *somSelf);

void M_WPObject_wpclsInitData(M_WPObject *somSelf);
void M_WPObject_wpclsUnInitData(M_WPObject *somSelf);
PSZ M_WPObject_wpclsQueryTitle(M_WPObject *somSelf);

void WPProgram_wpInitData(WPProgram *somSelf);
void WPProgram_wpUnInitData(WPProgram *somSelf);
BOOL WPProgram_wpSaveState(WPProgram *somSelf);
BOOL WPProgram_wpRestoreState(WPProgram *somSelf, ULONG ulReserved);
BOOL WPProgram_wpSetup(WPProgram *somSelf, PSZ pszSetupString);
HWND WPProgram_wpOpen(WPProgram *somSelf, HWND hwndCnr, ULONG ulView, ULONG param);
BOOL WPProgram_wpSetProgram(WPProgram *somSelf, PSZ pszProgram, PSZ pszParameters,
                            PSZ pszStartupDir);
BOOL WPProgram_wpQueryProgram(WPProgram *somSelf, ULONG cbBuffer, PSZ pszProgram,
                              PSZ pszParameters, PSZ pszStartupDir);

PSZ M_WPProgram_wpclsQueryTitle(M_WPProgram *somSelf);

} // namespace shell
