// Dialogs made from templates held in memory: their windows, WM_INITDLG, focus and closing.
#include <string>
#include <vector>

#include "win/dialogs.h"
#include "win_test_support.h"

namespace {

using namespace wintest;
using wpt::kAny;

class Dialogs : public WinTest {
  protected:
    // A page of four items: the frame, which becomes the dialog, then a group box and two check
    // boxes. The default focusItem of 0xFFFF is the id of none of them, and WM_INITDLG then
    // carries 0 in mp1.
    modules::DialogTemplate OptionPage(USHORT focusItem = 0xFFFF)
    {
        auto page = Template(
            {
                Item(200, WC_FRAME, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS, 72, -6, 202, 149,
                     "Folder Option"),
                Item(201, WC_STATIC, WS_VISIBLE | WS_GROUP | SS_GROUPBOX, 19, 24, 167, 60,
                     "Close folder upon"),
                Item(202, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 30, 56, 148, 10,
                     "opening settings notebook"),
                Item(203, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 30, 38, 91, 10,
                     "executing program"),
            },
            focusItem);
        // Four zero bytes of control data give the frame the flags 0, which the first test reads
        // back.
        page.items[0].controlData = {0, 0, 0, 0};
        return page;
    }
};

TEST_F(Dialogs, TheTemplateBecomesTheDialogAndItsControlsThenWmInitDlgCarriesTheParameter)
{
    int object = 0;
    std::vector<HWND> controlsDuringInit;
    // Collects the control handles while WM_INITDLG is handled; a control created only afterwards
    // would be recorded as a handle that does not match the final children.
    g_script = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_INITDLG)
            for (USHORT id : {201, 202, 203})
                controlsDuringInit.push_back(WinWindowFromID(hwnd, id));
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    };
    spy::Start();
    HWND dialog = win::CreateDialog(HWND_DESKTOP, 0, TestDialogProc, OptionPage(), &object);
    ASSERT_NE(dialog, 0u);
    // Exactly one "Message" may be recorded by the creation. mp2 has to be the address of object
    // itself, since a pointer is compared as a number.
    wpt::ExpectSequence(spy::Calls(), {{"Message", {dialog, WM_INITDLG, 0, &object}, kAny}},
                        "one WM_INITDLG with the creation parameter");

    std::vector<HWND> children = win::host::QueryChildren(dialog);
    EXPECT_EQ(children, controlsDuringInit) << "controls exist during WM_INITDLG, in order";
    EXPECT_EQ(WinQueryWindow(dialog, QW_TOP), WinWindowFromID(dialog, 201));

    // The styles are the template's bits added up: 0x80020002 is WS_VISIBLE 0x80000000, WS_TABSTOP
    // 0x00020000 and BS_AUTOCHECKBOX 2.
    struct Expected {
        USHORT id;
        const char *windowClass;
        ULONG style;
        LONG x, y, cx, cy;
        const char *text;
    } expected[] = {
        {200, WC_FRAME, 0x94000000, 72, -6, 202, 149, "Folder Option"},
        {201, WC_STATIC, 0x80010002, 19, 24, 167, 60, "Close folder upon"},
        {202, WC_BUTTON, 0x80020002, 30, 56, 148, 10, "opening settings notebook"},
        {203, WC_BUTTON, 0x80020002, 30, 38, 91, 10, "executing program"},
    };
    for (const Expected &want : expected) {
        // Id 200 belongs to the dialog, which is not among its own children, so it cannot be
        // looked up by WinWindowFromID.
        HWND hwnd = want.id == 200 ? dialog : WinWindowFromID(dialog, want.id);
        auto info = win::host::QueryWindowInfo(hwnd);
        ASSERT_TRUE(info) << want.text;
        EXPECT_EQ(info->id, want.id);
        EXPECT_EQ(info->className, want.windowClass) << want.text;
        EXPECT_EQ(info->style, want.style) << want.text;
        EXPECT_EQ(std::vector<LONG>({info->x, info->y, info->cx, info->cy}),
                  std::vector<LONG>({want.x, want.y, want.cx, want.cy}))
            << want.text;
        EXPECT_EQ(info->text, want.text);
        // The dialog was created with owner 0, while each control has the dialog as its owner and
        // so notifies it.
        EXPECT_EQ(info->owner, want.id == 200 ? 0u : dialog) << want.text;
        EXPECT_EQ(info->dialog, want.id == 200) << want.text;
    }
    EXPECT_EQ(win::host::QueryFrameFlags(dialog), std::optional<ULONG>(0));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog) << "a visible top-level dialog";
    // The creation parameter travels in WM_INITDLG alone; it is not stored in the window's user
    // pointer.
    EXPECT_EQ(WinQueryWindowPtr(dialog, QWL_USER), nullptr);
}

TEST_F(Dialogs, TheFocusItemIsNamedInWmInitDlgAndGetsTheFocusUnlessTheProcedureTookIt)
{
    // Answering TRUE to WM_INITDLG claims that the procedure has set the focus, so the system
    // leaves it alone. The script sets none, and the focus is then found on the dialog instead of
    // on control 203.
    struct Case {
        const char *name;
        bool procedureSetsFocus;
        USHORT expectedFocusId; // 0: the dialog itself
    } cases[] = {
        {"the system sets the focus", false, 203},
        {"the procedure answers TRUE", true, 0},
    };
    for (const Case &row : cases) {
        HWND focusNamed = 0;
        g_script = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
            if (msg == WM_INITDLG) {
                // mp1 names the focus control in both cases, whatever the procedure goes on to
                // answer.
                focusNamed = HWNDFROMMP(mp1);
                return MRFROMLONG(row.procedureSetsFocus);
            }
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        };
        HWND dialog = win::CreateDialog(HWND_DESKTOP, 0, TestDialogProc, OptionPage(203), nullptr);
        ASSERT_NE(dialog, 0u) << row.name;
        EXPECT_EQ(focusNamed, WinWindowFromID(dialog, 203)) << row.name;
        HWND expected = row.expectedFocusId ? WinWindowFromID(dialog, row.expectedFocusId) : dialog;
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), expected) << row.name;
    }
}

TEST_F(Dialogs, ADialogThatCannotBeCompletedLeavesNothingBehind)
{
    // This frame is the one window that should be left after each case, and the active one; "gone"
    // is destroyed at once to give a handle that no longer names a window.
    HWND frame = Frame("F");
    HWND destroyed = Frame("gone");
    WinDestroyWindow(destroyed);
    auto unknownControl = OptionPage();
    // Item 2 is the first check box, so valid items stand before it and the failure has more to
    // undo than an empty dialog.
    unknownControl.items[2].windowClass = "NoSuchClass";

    struct Case {
        const char *name;
        HWND parent;
        HWND owner;
        PFNWP proc;
        modules::DialogTemplate dialog;
        Script script;
    } cases[] = {
        {"a control of no class", HWND_DESKTOP, 0, TestDialogProc, unknownControl, nullptr},
        {"no items", HWND_DESKTOP, 0, TestDialogProc, Template({}), nullptr},
        {"no procedure", HWND_DESKTOP, 0, nullptr, OptionPage(), nullptr},
        {"a parent that is gone", destroyed, 0, TestDialogProc, OptionPage(), nullptr},
        {"an owner that is gone", HWND_DESKTOP, destroyed, TestDialogProc, OptionPage(), nullptr},
        {"destroyed by its procedure while it starts", HWND_DESKTOP, 0, TestDialogProc,
         OptionPage(),
         [](HWND hwnd, ULONG msg, MPARAM, MPARAM) {
             // The dialog is complete when this runs, so CreateDialog has to notice that its
             // window went away during the message and answer 0 instead of a dead handle.
             if (msg == WM_INITDLG)
                 WinDestroyWindow(hwnd);
             return MRESULT(nullptr);
         }},
    };
    for (const Case &row : cases) {
        g_script = row.script;
        spy::Start();
        EXPECT_EQ(win::CreateDialog(row.parent, row.owner, row.proc, row.dialog, nullptr), 0u)
            << row.name;
        EXPECT_EQ(win::host::QueryChildren(HWND_DESKTOP), std::vector<HWND>{frame}) << row.name;
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame) << row.name;
        // The cases without a script fail before the procedure may hear anything, WM_DESTROY
        // included. The scripted case receives WM_INITDLG and is left out.
        if (!row.script) {
            EXPECT_TRUE(wpt::CallsNamed(spy::Calls(), "Message").empty()) << row.name;
        }
    }
}

TEST_F(Dialogs, WmCloseEndsATopLevelDialogButNotAPage)
{
    HWND frame = Frame("Settings", nullptr);
    // With the desktop as parent the dialog is top-level; with the frame as parent it is a page
    // inside another window.
    for (HWND parent : {HWND_DESKTOP, frame}) {
        bool topLevel = parent == HWND_DESKTOP;
        HWND dialog = win::CreateDialog(parent, 0, TestDialogProc, OptionPage(), nullptr);
        spy::Start();
        EXPECT_EQ(WinSendMsg(dialog, WM_CLOSE, 0, 0), nullptr);
        // The WM_CLOSE that the test sends is recorded as WinSendMsg, while the WM_DESTROY that
        // follows from it appears as "Message". Both reach WinDefDlgProc, and the closing has to
        // come first.
        std::vector<wpt::Call> expected = {{"WinSendMsg", {dialog, WM_CLOSE, 0, 0}, 0},
                                           {"WinDefDlgProc", {dialog, WM_CLOSE, 0, 0}, 0}};
        if (topLevel) {
            expected.push_back({"Message", {dialog, WM_DESTROY, 0, 0}});
            expected.push_back({"WinDefDlgProc", {dialog, WM_DESTROY, 0, 0}, 0});
        }
        wpt::ExpectSequence(spy::Calls(), expected, topLevel ? "top-level dialog" : "page");
        EXPECT_EQ(WinIsWindow(0, dialog), BOOL(!topLevel));
    }
}

TEST_F(Dialogs, AWindowThatIsNoDialogGetsThePlainDefaultFromWinDefDlgProc)
{
    // A plain window of a test class, not made by CreateDialog; the script passes its messages to
    // WinDefDlgProc all the same.
    HWND window = WinCreateWindow(HWND_DESKTOP, kTestClient, "", WS_VISIBLE, 0, 0, 0, 0, 0,
                                  HWND_TOP, 1, nullptr, nullptr);
    g_script = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    };
    EXPECT_EQ(WinSendMsg(window, WM_CLOSE, 0, 0), nullptr);
    EXPECT_EQ(WinSendMsg(window, BM_QUERYCHECK, 0, 0), nullptr);
    EXPECT_TRUE(WinIsWindow(0, window)) << "no dialog: WM_CLOSE does not end it";
}

TEST_F(Dialogs, FrameFlagsComeFromTheFrameControlData)
{
    auto titled = OptionPage();
    // The four bytes are read as a little-endian number, so 0x03 in the first sets the two lowest
    // bits, FCF_TITLEBAR 1 and FCF_SYSMENU 2.
    titled.items[0].controlData = {0x03, 0x00, 0x00, 0x00};
    HWND dialog = win::CreateDialog(HWND_DESKTOP, 0, TestDialogProc, titled, nullptr);
    EXPECT_EQ(win::host::QueryFrameFlags(dialog),
              std::optional<ULONG>(FCF_TITLEBAR | FCF_SYSMENU));
}

} // namespace
