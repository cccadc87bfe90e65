// What the window-system tests share: a fixture with an anchor block and a client class whose
// procedure the test can script, dialog templates built in memory, and small readers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modules/resources.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "win/win.h"
#include "win/win_host.h"

namespace wintest {

// The procedure of "TestClient" windows and of test dialogs: runs the test's script when one is
// set, else the default handling. The spy records every message the system delivers to it.
using Script = std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)>;
inline Script g_script;

inline MRESULT TestClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return g_script ? g_script(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

inline MRESULT TestDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return g_script ? g_script(hwnd, msg, mp1, mp2) : WinDefDlgProc(hwnd, msg, mp1, mp2);
}

inline constexpr const char *kTestClient = "TestClient";

class WinTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        hab_ = WinInitialize(0);
        ASSERT_NE(hab_, 0u);
        ASSERT_TRUE(WinRegisterClass(hab_, kTestClient, TestClientProc, 0, sizeof(PVOID)));
    }
    // Leaves the window system as a fresh process finds it, for runs of many tests in one.
    void TearDown() override
    {
        g_script = nullptr;
        spy::Stop();
        spy::ClearFaults();
        for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
            WinDestroyWindow(hwnd);
        WinTerminate(hab_);
    }

    // A visible top-level frame with a client of `clientClass` (none when null).
    HWND Frame(const char *title, const char *clientClass = WC_CONTAINER, HWND *client = nullptr)
    {
        ULONG flags = FCF_TITLEBAR;
        HWND clientWindow = 0;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, clientClass, title, 0,
                                        0, 0, &clientWindow);
        EXPECT_NE(frame, 0u) << title;
        if (client)
            *client = clientWindow;
        return frame;
    }

    HWND Child(HWND parent, const char *windowClass, ULONG id, ULONG style = WS_VISIBLE,
               HWND owner = 0)
    {
        HWND hwnd = WinCreateWindow(parent, windowClass, "", style, 0, 0, 10, 10,
                                    owner ? owner : parent, HWND_BOTTOM, id, nullptr, nullptr);
        EXPECT_NE(hwnd, 0u) << windowClass;
        return hwnd;
    }

    HAB hab_ = 0;
};

inline modules::DialogItem Item(USHORT id, const char *windowClass, ULONG style, SHORT x, SHORT y,
                                SHORT cx, SHORT cy, const char *text)
{
    modules::DialogItem item;
    item.id = id;
    item.windowClass = windowClass;
    item.style = style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.text = text;
    return item;
}

inline modules::DialogTemplate Template(std::vector<modules::DialogItem> items,
                                        USHORT focusItem = 0xFFFF)
{
    modules::DialogTemplate dialog;
    dialog.focusItem = focusItem;
    dialog.items = std::move(items);
    return dialog;
}

inline std::string TextOf(HWND hwnd)
{
    char buffer[260];
    WinQueryWindowText(hwnd, sizeof buffer, buffer);
    return buffer;
}

inline std::string ClassOf(HWND hwnd)
{
    char buffer[260];
    WinQueryClassName(hwnd, sizeof buffer, buffer);
    return buffer;
}

inline MPARAM MP(ULONG value) { return MPFROMLONG(value); }

} // namespace wintest
