// Opening a WPTessik object: the folder-closing key from the user profile, the decision by key
// and by the object's flags, the closing of the active folder window and the focus.
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "profile/prf.h"
#include "profile/prf_host.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "scratch_dir.h"
#include "win/win.h"
#include "win/win_host.h"
#include "wptessik_library.h"

namespace wpt {
namespace {

enum class Key { Up, Down, Toggled };

class Open : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The profile moves to the scratch database before the class exists, so no entry is found
        // until a test writes one, and the closing key falls back to Shift.
        ASSERT_TRUE(PrfSetUserProfileLocation((dir.Path() / "desktop.db").c_str()));
        ASSERT_NE(lib.CreateClass(), nullptr);
        obj = lib.NewObject();
    }
    void TearDown() override
    {
        lib.FreeObject(obj);
        // AKeyWrittenByAnotherProcessIsUsedByTheNextOpen ends with F12 still down; releasing both
        // keys here keeps that from reaching a later test.
        for (LONG vk : {VK_SHIFT, VK_F12})
            win::host::ReleaseKey(vk);
    }

    // A frame with a client of `clientClass` (none when null), on top and active.
    static HWND Frame(const char *title, const char *clientClass, HWND *client = nullptr)
    {
        ULONG flags = FCF_TITLEBAR;
        return WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, clientClass, title, 0, 0, 0,
                                  client);
    }
    // The desktop's own window below, the folder window the object is opened from on top.
    void FolderOnDesktop()
    {
        // A new frame lands on top, so the desktop's frame has to come first to be the sibling
        // that QW_NEXT finds below the folder.
        desktop = Frame("Desktop", WC_CONTAINER);
        folder = Frame("Folder", WC_CONTAINER, &folderClient);
        ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), folder);
    }
    void SetFlags(ULONG flags) const
    {
        lib.Method<somTD_WPTessik_SetFolderClose>(obj, lib.classData->SetFolderClose)(obj, flags);
    }
    // Toggled presses and lets go, which leaves the key up but its toggle state changed.
    // WinGetKeyState reports the two in separate bits, so a check for any nonzero state would
    // mistake this for a held key.
    void Hold(Key key, LONG vk) const
    {
        if (key == Key::Up)
            return;
        win::host::PressKey(vk);
        if (key == Key::Toggled)
            win::host::ReleaseKey(vk);
    }
    HWND OpenObject(ULONG view) const { return WPObject_wpOpen(obj, folderClient, view, 0); }
    void WriteKey(const void *data, ULONG size) const
    {
        ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik",
                                        const_cast<void *>(data), size));
    }
    bool FolderClosed() const { return !WinIsWindow(0, folder); }

    ScratchDir dir;
    WPTessikLibrary lib;
    WPTessik *obj = nullptr;
    HWND desktop = 0, folder = 0, folderClient = 0;
};

struct Decision {
    const char *name;
    Key key;
    ULONG view;
    ULONG flags;
    bool close;
};

// The window calls of an open, leaving out the messages the parent's view sends to itself.
std::vector<spy::Call> WindowCalls()
{
    std::vector<spy::Call> calls;
    for (const auto &c : spy::Calls()) {
        // Of the WinSendMsg calls only WM_CLOSE is kept; the name is compared first, so args[1] is
        // read as a message number only where it is one.
        bool window = c.name == "WinQueryActiveWindow" || c.name == "WinQueryWindow" ||
                      c.name == "WinWindowFromID" || c.name == "WinQueryClassName" ||
                      c.name == "WinSetFocus" || c.name == "PrfQueryProfileData" ||
                      c.name == "WinGetKeyState" ||
                      (c.name == "WinSendMsg" && std::get<std::uint64_t>(c.args[1]) == WM_CLOSE);
        if (window)
            calls.push_back(c);
    }
    return calls;
}

// A held key closes the folder whatever the view and flags. With the key up, view 2 asks flag 0x1
// and view 4 asks flag 0x2, while the other views listed do not close. View 6 with flags 3 proves
// the view is compared as a whole: tested bit by bit, it would match both. Flags 0x105 close for
// settings because bit 0x1 is set among others.
TEST_F(Open, DecidesByTheHeldKeyThenByTheFlagOfTheView)
{
    const Decision cases[] = {
        {"key down, view 0", Key::Down, 0, 0, true},
        {"key down, view 1", Key::Down, 1, 0, true},
        {"key down, view 2", Key::Down, 2, 0, true},
        {"key down, view 3", Key::Down, 3, 0, true},
        {"key down, view 4", Key::Down, 4, 0, true},
        {"key down, view 9", Key::Down, 9, 3, true},
        {"settings, flag 1", Key::Up, 2, 0x1, true},
        {"settings, flags 3", Key::Up, 2, 0x3, true},
        {"settings, flags 0x105", Key::Up, 2, 0x105, true},
        {"settings, flag 2", Key::Up, 2, 0x2, false},
        {"settings, no flags", Key::Up, 2, 0, false},
        {"running, flag 2", Key::Up, 4, 0x2, true},
        {"running, flags 3", Key::Up, 4, 0x3, true},
        {"running, flag 1", Key::Up, 4, 0x1, false},
        {"running, no flags", Key::Up, 4, 0, false},
        {"view 0, flags 3", Key::Up, 0, 0x3, false},
        {"view 1, flags 3", Key::Up, 1, 0x3, false},
        {"view 3, flags 3", Key::Up, 3, 0x3, false},
        {"view 6 (bits 2 and 4), flags 3", Key::Up, 6, 0x3, false},
        {"key only toggled, view 0", Key::Toggled, 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FolderOnDesktop();
        SetFlags(c.flags);
        Hold(c.key, VK_SHIFT);
        spy::Start();
        HWND view = OpenObject(c.view);
        spy::Stop();
        win::host::ReleaseKey(VK_SHIFT);

        EXPECT_EQ(FolderClosed(), c.close);
        // These two calls come first whatever the decision: the profile is asked for 4 bytes and
        // answers FALSE, having no entry, so the key queried is the default, Shift.
        std::vector<Call> expected = {
            {"PrfQueryProfileData", {HINI_USERPROFILE, "WPTessik", "WPTessik", 4}, FALSE},
            {"WinGetKeyState", {HWND_DESKTOP, VK_SHIFT}}};
        // Only a decision to close looks at windows. The active frame must have a sibling and a
        // client whose class name reads "#37", 3 characters returned into room for 260. WM_CLOSE
        // goes out before the parent's open, and the focus call comes after it because it needs
        // the new view's handle.
        if (c.close) {
            char client[] = "#37";
            expected.insert(expected.end(),
                            {{"WinQueryActiveWindow", {HWND_DESKTOP}, folder},
                             {"WinQueryWindow", {folder, QW_NEXT}, desktop},
                             {"WinWindowFromID", {folder, FID_CLIENT}, folderClient},
                             {"WinQueryClassName", {folderClient, 260}, std::strlen(client)},
                             {"WinSendMsg", {folder, WM_CLOSE, 0, 0}},
                             {"WinSetFocus", {HWND_DESKTOP, view}}});
            if (view) {
                EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), view) << "the opened view has the focus";
            }
        }
        ExpectSequence(WindowCalls(), expected, c.name);

        for (HWND hwnd : {view, folder, desktop})
            if (WinIsWindow(0, hwnd))
                WinDestroyWindow(hwnd);
    }
}

struct FolderCase {
    const char *name;
    bool sibling;        // a window below the active one
    const char *client;  // the active frame's client class, none when null
    const char *failing; // a window call made to fail
    bool closed;
};

// The key is held in every case, so the decision is always to close; what varies is whether the
// active window passes for a folder. Each case after the first breaks one condition, and the frame
// must then survive.
TEST_F(Open, ClosesOnlyAnActiveFrameWithASiblingAndAContainerClient)
{
    // Names beginning with '#' belong to the system's classes, so the near misses of "#37" are
    // the system's "#3" and a class of the application's own.
    ASSERT_TRUE(WinRegisterClass(WinQueryAnchorBlock(HWND_DESKTOP), "37", WinDefWindowProc, 0, 0));
    const FolderCase cases[] = {
        {"a folder window", true, WC_CONTAINER, nullptr, true},
        {"no window below it", false, WC_CONTAINER, nullptr, false},
        {"no client", true, nullptr, nullptr, false},
        {"client \"#3\"", true, WC_BUTTON, nullptr, false},
        {"client \"37\"", true, "37", nullptr, false},
        {"a static client", true, WC_STATIC, nullptr, false},
        {"class name not read", true, WC_CONTAINER, "WinQueryClassName", false},
        {"no active window", true, WC_CONTAINER, "WinQueryActiveWindow", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HWND below = c.sibling ? Frame("Below", WC_CONTAINER) : 0;
        HWND active = Frame("Editor", c.client);
        ASSERT_NE(active, 0u);
        win::host::PressKey(VK_SHIFT);
        if (c.failing)
            spy::FailNext(c.failing, 1);
        spy::Start();
        HWND view = OpenObject(OPEN_HELP);
        spy::Stop();
        win::host::ReleaseKey(VK_SHIFT);
        // Drops a fault whose call was never made, so it cannot spill into the next case.
        spy::ClearFaults();

        EXPECT_EQ(!WinIsWindow(0, active), c.closed);
        auto focus = CallsNamed(spy::Calls(), "WinSetFocus");
        ASSERT_EQ(focus.size(), 1u) << "the decision was to close, closed or not";
        // WinSetFocus follows from the decision, not from a window having closed, so it gets the
        // opened view even when the frame was left alone.
        EXPECT_EQ(std::get<std::uint64_t>(focus[0].args[1]), view);
        for (HWND hwnd : {active, below})
            if (hwnd && WinIsWindow(0, hwnd))
                WinDestroyWindow(hwnd);
    }
}

// No key is held here, so it is the flag for running that closes the folder. The close comes
// before the parent's open, so the failure cannot undo it, and the 0 that the open returned is
// what WinSetFocus receives.
TEST_F(Open, FailedParentOpenStillGetsTheFocusCallWithZero)
{
    FolderOnDesktop();
    SetFlags(FOLDERCLOSE_ON_RUN);
    spy::Start();
    EXPECT_EQ(OpenObject(OPEN_RUNNING), 0u) << "an object with no program starts nothing";
    EXPECT_TRUE(FolderClosed()) << "a window closed before the parent's open stays closed";
    ExpectSequence(spy::Calls(),
                   {{"WinSendMsg", {folder, WM_CLOSE}}, {"WinSetFocus", {HWND_DESKTOP, 0}}},
                   "close, open, focus");
}

struct ProfileCase {
    const char *name;
    std::vector<unsigned char> entry; // empty: no entry
    LONG held;
    bool closed;
};

// A 4-byte entry replaces Shift; entries of 2 and 8 bytes are ignored and Shift stays in force,
// even though they begin like the one for F12. The bytes are a little-endian ULONG: 0x2B, 0, 0, 0
// is 0x2B, VK_F12.
TEST_F(Open, TheClosingKeyComesFromTheProfileAtEveryOpen)
{
    const ProfileCase cases[] = {
        {"no entry, Shift", {}, VK_SHIFT, true},
        {"no entry, F12", {}, VK_F12, false},
        {"F12 entry, F12", {0x2B, 0, 0, 0}, VK_F12, true},
        {"F12 entry, Shift", {0x2B, 0, 0, 0}, VK_SHIFT, false},
        {"two bytes of F12, Shift", {0x2B, 0}, VK_SHIFT, true},
        {"two bytes of F12, F12", {0x2B, 0}, VK_F12, false},
        {"eight bytes, Shift", {0x2B, 0, 0, 0, 0, 0, 0, 0}, VK_SHIFT, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The entry outlives a turn of the loop, so a case without one must delete it; null data
        // does that.
        if (c.entry.empty())
            PrfWriteProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik", nullptr, 0);
        else
            WriteKey(c.entry.data(), static_cast<ULONG>(c.entry.size()));
        FolderOnDesktop();
        win::host::PressKey(c.held);
        HWND view = OpenObject(OPEN_HELP);
        win::host::ReleaseKey(c.held);
        EXPECT_EQ(FolderClosed(), c.closed);
        for (HWND hwnd : {view, folder, desktop})
            if (hwnd && WinIsWindow(0, hwnd))
                WinDestroyWindow(hwnd);
    }
}

// The class is already loaded when the child writes the entry, so the open can see F12 only by
// reading the profile again. A key kept from earlier would be Shift, and the folder would stay
// open.
TEST_F(Open, AKeyWrittenByAnotherProcessIsUsedByTheNextOpen)
{
    FolderOnDesktop();
    pid_t pid = fork();
    if (pid == 0) {
        ULONG f12 = VK_F12;
        // _exit skips the exit handlers and stream flushing inherited from the test process; the
        // status carries the write's result, 0 for success.
        _exit(PrfWriteProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik", &f12, sizeof f12) ? 0
                                                                                              : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    win::host::PressKey(VK_F12);
    OpenObject(OPEN_HELP);
    EXPECT_TRUE(FolderClosed());
}

} // namespace
} // namespace wpt
