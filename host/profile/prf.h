/* Profile services: the user profile, a store of entries, each named by an application name and a
 * key name and holding bytes. The profile is shared by every process of the desktop: a query
 * reads what is stored at that moment, so a write by another process is seen by the next query,
 * and a write has reached the disk when the call returns TRUE.
 *
 * Only HINI_USERPROFILE is a valid profile handle; any other handle fails. Every call fails
 * (FALSE) while the desktop has not set the location of the user profile. Names are
 * null-terminated texts compared byte for byte. */
#pragma once

#include "base/types.h"

#define HINI_USERPROFILE ((HINI)0xFFFFFFFF)

WP_BEGIN_DECLS

/* Reads the entry pszKey of the application pszApp into pBuffer, which holds *pulBufferLength
 * bytes.
 * TRUE: the entry fitted; it was copied and *pulBufferLength is set to its size.
 * FALSE, with the buffer and *pulBufferLength left as they were, so that a caller never holds part
 * of an entry: the entry is larger than the buffer; there is no such entry; the profile cannot
 * be read; hini is not a valid profile handle; pszApp, pszKey or pulBufferLength is null; pBuffer
 * is null while *pulBufferLength is not 0. */
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                         PULONG pulBufferLength);

/* Sets *pulReqLen to the size in bytes of the entry pszKey of the application pszApp: the buffer
 * size that PrfQueryProfileData needs for it. FALSE, with *pulReqLen left as it was, when there
 * is no such entry, the profile cannot be read, or an argument is bad (as above). */
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);

/* Writes cchDataLen bytes from pData as the entry pszKey of the application pszApp, replacing the
 * entry if there is one. With pData null the entry is deleted instead; that fails when there is
 * no such entry. TRUE when the change is stored on disk. FALSE when the profile cannot be
 * written, hini is not a valid profile handle, or pszApp or pszKey is null; the stored entry is
 * then as it was. */
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData, ULONG cchDataLen);

WP_END_DECLS
