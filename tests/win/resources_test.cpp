// Strings and dialogs loaded from a module's resources.
#include <cstring>
#include <string>

#include "modules/modules_host.h"
#include "resource_module_ids.h"
#include "win_test_support.h"

namespace {

using namespace wintest;
using wpt::kAny;

// Loads the resource module afresh for each test and keeps its handle, which the tests pass to the
// loading calls.
class Resources : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        std::string failName;
        ASSERT_EQ(modules::Load(RESOURCE_MODULE, hmod_, failName), NO_ERROR) << failName;
    }
    void TearDown() override
    {
        // The base class goes first: it destroys the windows made from the module's resources
        // while the module is still loaded.
        WinTest::TearDown();
        modules::Free(hmod_);
    }

    HMODULE hmod_ = 0;
};

TEST_F(Resources, StringsAreCopiedBoundedAndMissingOnesLeaveAnEmptyBuffer)
{
    struct Case {
        const char *name;
        bool validAnchorBlock;
        bool fromModule;
        ULONG id;
        LONG cchMax;
        const char *expected;
    } cases[] = {
        {"a string", true, true, IDS_TITLE, 260, "Folder Option"},
        {"cut to the buffer", true, true, IDS_TITLE, 7, "Folder"},
        {"an empty string", true, true, IDS_EMPTY, 260, ""},
        {"no such string", true, true, 999, 260, ""},
        {"module 0 has no resources", true, false, IDS_TITLE, 260, ""},
        {"no anchor block", false, true, IDS_TITLE, 260, ""},
    };
    for (const Case &row : cases) {
        char buffer[260];
        // Old contents make a cleared buffer distinguishable from one the call did not touch.
        std::strcpy(buffer, "F12");
        // The limit counts the terminator: with 7, "Folder Option" is cut to the six letters of
        // "Folder", and the returned length is 6.
        LONG length = WinLoadString(row.validAnchorBlock ? hab_ : 0, row.fromModule ? hmod_ : 0,
                                    row.id, row.cchMax, buffer);
        EXPECT_STREQ(buffer, row.expected) << row.name;
        EXPECT_EQ(length, static_cast<LONG>(std::strlen(row.expected))) << row.name;
    }
}

TEST_F(Resources, ADialogIsLoadedWithItsProcedureAndCreationParameter)
{
    int object = 0;
    spy::Start();
    HWND dialog = WinLoadDlg(HWND_DESKTOP, 0, TestDialogProc, hmod_, IDD_PAGE, &object);
    ASSERT_NE(dialog, 0u);
    HWND box = WinWindowFromID(dialog, IDC_BOX);
    // The load is recorded ahead of the WM_INITDLG it causes, although it returns later. That
    // message carries the control due to get the focus and the creation parameter, unchanged.
    wpt::ExpectSequence(spy::Calls(),
                        {{"WinLoadDlg", {HWND_DESKTOP, 0, kAny, hmod_, IDD_PAGE, &object}, dialog},
                         {"Message", {dialog, WM_INITDLG, box, &object}}},
                        "loading the page");
    EXPECT_EQ(ClassOf(box), WC_BUTTON);
    EXPECT_EQ(TextOf(dialog), "Page");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), box);

    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, 0, TestDialogProc, hmod_, 999, &object), 0u);
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, 0, TestDialogProc, 0, IDD_PAGE, &object), 0u);
    // The arguments are those of the load that succeeded above, so the 0 comes from the injected
    // fault.
    spy::FailNext("WinLoadDlg", 1);
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, 0, TestDialogProc, hmod_, IDD_PAGE, &object), 0u);
    spy::FailNext("WinLoadString", 1);
    char buffer[8];
    EXPECT_EQ(WinLoadString(hab_, hmod_, IDS_TITLE, sizeof buffer, buffer), 0);
    // The first dialog is the desktop's one child, so the three failed loads left no half-built
    // window behind.
    EXPECT_EQ(win::host::QueryChildren(HWND_DESKTOP), std::vector<HWND>{dialog});
}

} // namespace
