// Resource identifiers of the tests' page module.
#pragma once

#define IDD_TESTPAGE 400
#define IDC_TESTOPTION 401
