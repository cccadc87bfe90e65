/* Resource identifiers of the WPTessik class library: its strings, its two settings-page dialogs
 * and their controls. Shared by the library's sources and its resource script. */
#ifndef WPTESSIK_IDS_H
#define WPTESSIK_IDS_H

/* Strings */
#define IDS_CLASSTITLE 100
#define IDS_KEYNAME_FIRST 101 /* 101 to 113: the names of the thirteen folder-closing keys */

/* Page 1 of the "Folder" tab: when to close the folder */
#define IDD_FOLDEROPTION 200
#define IDC_CLOSEGROUP 201
#define IDC_CLOSEONSETTINGS 202
#define IDC_CLOSEONRUN 203

/* Page 2 of the "Folder" tab: the folder-closing key */
#define IDD_FOLDERKEY 300
#define IDC_KEYGROUP 301
#define IDC_KEYNOTE1 302
#define IDC_KEYNOTE2 303
#define IDC_KEYNOTE3 304
#define IDC_KEYLABEL 305
#define IDC_KEYLIST 306

#endif
