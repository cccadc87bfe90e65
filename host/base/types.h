/* Fundamental types of the platform API, shared by every host component and by class libraries.
 *
 * The API is 32-bit by nature: ULONG and BOOL are 32 bits, and handles (windows, modules,
 * pages, profiles) are 32-bit values that the host hands out, never pointers. Pointers, message
 * parameters and message results are pointer-sized. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#define WP_EXTERN_C extern "C"
#define WP_BEGIN_DECLS extern "C" {
#define WP_END_DECLS }
#else
#define WP_EXTERN_C
#define WP_BEGIN_DECLS
#define WP_END_DECLS
#endif

typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef uint8_t UCHAR;
typedef uint8_t BYTE;
typedef char CHAR;
typedef int32_t BOOL;
typedef ULONG APIRET;

typedef char *PSZ;
typedef const char *PCSZ;
typedef void *PVOID;
typedef ULONG *PULONG;
typedef CHAR *PCHAR;
typedef BYTE *PBYTE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define NO_ERROR 0

typedef ULONG LHANDLE;
typedef LHANDLE HWND;
typedef LHANDLE HMODULE;
typedef LHANDLE HAB;
typedef LHANDLE HINI;
typedef HWND *PHWND;
typedef HMODULE *PHMODULE;

typedef void *MPARAM;
typedef void *MRESULT;

/* Packing of message parameters: two 16-bit halves in the low 32 bits of the word. */
#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(hwnd) ((MPARAM)(uintptr_t)(ULONG)(hwnd))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(s1)) | ((ULONG)(USHORT)(s2) << 16)))
#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define HWNDFROMMP(mp) ((HWND)(uintptr_t)(mp))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))
#define SHORT1FROMMP(mp) ((USHORT)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((uintptr_t)(mp) >> 16))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define MRFROMP(p) ((MRESULT)(p))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(uintptr_t)(mr))

typedef MRESULT (*PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* A generic entry point; cast to the real signature before calling. */
typedef void (*PFN)(void);

#define CCHMAXPATH 260
