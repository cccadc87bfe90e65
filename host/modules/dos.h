/* Module services of the kernel API: loading modules, finding them again by file name, and
 * reaching their exported entry points. A module handle is a 32-bit value the host hands out
 * (0 means none); loading a file that is already loaded gives its handle again and counts one
 * more reference, which DosFreeModule gives back. */
#pragma once

#include "base/types.h"

/* Return codes of the kernel API. */
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_BAD_FORMAT 11
#define ERROR_BAD_LENGTH 24
#define ERROR_INVALID_PARAMETER 87
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_INVALID_ORDINAL 182

WP_BEGIN_DECLS

/* Loads the module file (a path, or a file name looked up the way the host finds shared
 * libraries). A module file given by its path is checked before it is loaded, and one that is cut
 * short or damaged is refused with ERROR_BAD_FORMAT. On failure the name of the file that could
 * not be loaded, which may be a module the file needs, goes to pszFailName (cbFailName bytes,
 * always terminated). */
APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModuleFile, PHMODULE phmod);

/* Gives back one reference; the module is unloaded when its last reference is gone. */
APIRET DosFreeModule(HMODULE hmod);

/* The handle of the loaded module held in the file pszModuleFile, whatever path names that file.
 * *phmod is 0 when the file is not loaded. */
APIRET DosQueryModuleHandle(PCSZ pszModuleFile, PHMODULE phmod);

/* The address of the entry point or data that the module exports as pszName. Module files of this
 * host export by name only: ordinal must be 0. */
APIRET DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN *ppfn);

/* The full path of the module's file, terminated, in cbName bytes at pch; ERROR_BAD_LENGTH when
 * it had to be cut. */
APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch);

WP_END_DECLS
