// Resource identifiers of the test module, shared by its resource script and the tests.
#pragma once

#define IDS_GREETING 1
#define IDS_ESCAPES 2
#define IDS_HIGHEST 0xFFFF

#define IDD_SAMPLE 10
#define IDC_SAMPLE_LABEL (IDD_SAMPLE + 1)
#define IDC_SAMPLE_ENTRY (IDD_SAMPLE + 2)
