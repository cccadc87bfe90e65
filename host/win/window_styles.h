/* Window classes, styles and identifiers as plain #define lines, so that both C sources and the
 * resource compiler (which reads #define lines) can use them. */
#pragma once

/* Window classes of the system, by their "#n" names. */
#define WC_FRAME "#1"
#define WC_COMBOBOX "#2"
#define WC_MENU "#4"
#define WC_BUTTON "#3"
#define WC_STATIC "#5"
#define WC_ENTRYFIELD "#6"
#define WC_CONTAINER "#37"
#define WC_NOTEBOOK "#40"

/* Styles common to every window. */
#define WS_VISIBLE 0x80000000
#define WS_DISABLED 0x40000000
#define WS_CLIPCHILDREN 0x20000000
#define WS_CLIPSIBLINGS 0x10000000
#define WS_PARENTCLIP 0x08000000
#define WS_SAVEBITS 0x04000000
#define WS_SYNCPAINT 0x02000000
#define WS_TABSTOP 0x00020000
#define WS_GROUP 0x00010000

/* Static control styles. */
#define SS_TEXT 0x0001
#define SS_GROUPBOX 0x0002

/* Button styles. */
#define BS_PUSHBUTTON 0x0000
#define BS_CHECKBOX 0x0001
#define BS_AUTOCHECKBOX 0x0002

/* Combination box styles. */
#define CBS_SIMPLE 0x0001
#define CBS_DROPDOWN 0x0002
#define CBS_DROPDOWNLIST 0x0004

/* Entry field styles. ES_MARGIN draws a border around the field; ES_AUTOSCROLL scrolls the text
 * so that the cursor stays in sight (this system always does); ES_READONLY takes no typing;
 * ES_UNREADABLE shows every character as an asterisk and never gives its text to a selection. */
#define ES_LEFT 0x0000
#define ES_AUTOSCROLL 0x0004
#define ES_MARGIN 0x0008
#define ES_READONLY 0x0040
#define ES_UNREADABLE 0x0080

/* Frame child identifiers. */
#define FID_CLIENT 0x8008
