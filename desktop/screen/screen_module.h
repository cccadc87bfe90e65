/* The screen as a module of wpdesk's own (wpdesk-screen.so): the screen layer with its X11 and
 * in-memory backends, and the X, cairo and pango libraries they need. Only the commands that
 * show windows load it, so every other command starts without those libraries. wpdesk reaches
 * it through this table alone; the module exports nothing else. */
#pragma once

#include "base/types.h"

WP_BEGIN_DECLS

/* One screen: its windows are the window system's top-level windows from the moment it opens. */
typedef struct WpdeskScreen WpdeskScreen;

/* Raised whenever the table changes, so that a module of another build is refused, never called
 * through a table of another shape. */
#define WPDESK_SCREEN_VERSION 2

typedef struct WpdeskScreenTable {
    ULONG version; /* WPDESK_SCREEN_VERSION of the module's build */
    /* A screen on the X display `displayName`; null with a one-line reason in `error` (cbError
     * bytes, always terminated) when there is none. */
    WpdeskScreen *(*OpenDisplay)(PCSZ displayName, PSZ error, ULONG cbError);
    /* A screen of 1024x768 pixels in memory, which needs no display: for pictures. Null when
     * memory runs out. */
    WpdeskScreen *(*OpenInMemory)(void);
    /* Puts every window away and closes the screen. */
    void (*Close)(WpdeskScreen *screen);
    /* The descriptor to wait on for input, -1 when input comes only by calls. */
    int (*EventFd)(const WpdeskScreen *screen);
    /* Handles the input that came, then shows the windows as the model has them now. */
    void (*ProcessEvents)(WpdeskScreen *screen);
    /* Milliseconds the caller may wait for input before it calls ProcessEvents again, for what
     * the screen does by itself after a while (a submenu opens under a resting pointer); -1
     * when it may wait as long as it likes. */
    int (*WaitLimitMs)(const WpdeskScreen *screen);
    /* The display went away: nothing shows any more. */
    BOOL (*ConnectionLost)(const WpdeskScreen *screen);
    /* The whole screen as a PNG file; only a screen in memory can be pictured. FALSE with a
     * one-line reason in `error` otherwise. */
    BOOL (*WriteScreen)(const WpdeskScreen *screen, PCSZ png, PSZ error, ULONG cbError);
} WpdeskScreenTable;

/* The module's one export, by this name. */
#define WPDESK_SCREEN_ENTRY "WpdeskScreenModule"
const WpdeskScreenTable *WpdeskScreenModule(void);

WP_END_DECLS
