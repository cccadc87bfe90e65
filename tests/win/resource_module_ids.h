// Resource identifiers of the window-system tests' module, shared by its script and the tests.
#pragma once

#define IDS_TITLE 100
#define IDS_EMPTY 101

#define IDD_PAGE 200
#define IDC_GROUP 201
#define IDC_BOX 202
