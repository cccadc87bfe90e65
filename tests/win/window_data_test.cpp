// What a window holds for its application: words, text and class name, copied out bounded; the
// key state; anchor blocks and class registration.
#include <cstring>

#include "win_test_support.h"

namespace {

using namespace wintest;

class WindowData : public WinTest {};

// Answers 0 to everything, which lets WM_CREATE succeed, and calls no default procedure; the
// registration test depends on that silence.
MRESULT Ignore(HWND, ULONG, MPARAM, MPARAM) { return 0; }

TEST_F(WindowData, WindowWordsHoldValuesWithinTheClassByteCount)
{
    // The last argument is the number of bytes each window of the class keeps for its application.
    ASSERT_TRUE(WinRegisterClass(hab_, "Words12", Ignore, 0, 12));
    ASSERT_TRUE(WinRegisterClass(hab_, "NoWords", Ignore, 0, 0));
    HWND frame = Frame("F", nullptr);
    HWND words12 = Child(frame, "Words12", 1);
    HWND noWords = Child(frame, "NoWords", 2);
    HWND button = Child(frame, WC_BUTTON, 3);
    int marker = 0;

    EXPECT_EQ(WinQueryWindowPtr(words12, QWL_USER), nullptr) << "null until set";
    EXPECT_EQ(WinQueryWindowPtr(button, QWL_USER), nullptr) << "null until set";

    struct Case {
        const char *name;
        HWND hwnd;
        LONG index;
        bool fits;
    } pointers[] = {
        {"at QWL_USER", words12, QWL_USER, true},
        {"at the last place it fits", words12, 12 - static_cast<LONG>(sizeof(PVOID)), true},
        {"one byte past the end", words12, 13 - static_cast<LONG>(sizeof(PVOID)), false},
        {"negative index", words12, -4, false},
        {"a class without words", noWords, QWL_USER, false},
        {"a system control's user word", button, QWL_USER, true},
        {"past a system control's user word", button, 4, false},
    };
    for (const Case &row : pointers) {
        EXPECT_EQ(WinSetWindowPtr(row.hwnd, row.index, &marker), BOOL(row.fits)) << row.name;
        // Each row is read back at once, before the next one writes: with 8-byte pointers the
        // first two places overlap. A refused index also reads as null.
        EXPECT_EQ(WinQueryWindowPtr(row.hwnd, row.index), row.fits ? &marker : nullptr)
            << row.name;
    }

    // Four bytes from index 8 end exactly at 12, while from index 9 they would end at 13, so that
    // write is refused and the read gives 0.
    ASSERT_TRUE(WinSetWindowULong(words12, 8, 0xCAFEF00D));
    EXPECT_EQ(WinQueryWindowULong(words12, 8), 0xCAFEF00Du);
    EXPECT_FALSE(WinSetWindowULong(words12, 9, 1));
    EXPECT_EQ(WinQueryWindowULong(words12, 9), 0u);
}

TEST_F(WindowData, TextAndClassNameAreCopiedBoundedAndTerminated)
{
    HWND client = 0;
    Frame("F", WC_CONTAINER, &client);
    // The text is made equal to the container's class name, so one expected value per row serves
    // both the text and the class query.
    ASSERT_TRUE(WinSetWindowText(client, "#37"));
    struct Case {
        const char *name;
        // The limit includes the terminator, the returned count does not: a limit of 3 yields "#3"
        // and 2.
        LONG cchMax;
        const char *expected;
        LONG copied;
    } cases[] = {
        {"room to spare", 260, "#37", 3},
        {"exactly the room needed", 4, "#37", 3},
        {"one short", 3, "#3", 2},
        {"room for the terminator only", 1, "", 0},
    };
    for (const Case &row : cases) {
        char text[8], name[8];
        std::memset(text, 'x', sizeof text);
        std::memset(name, 'x', sizeof name);
        EXPECT_EQ(WinQueryWindowText(client, row.cchMax, text), row.copied) << row.name;
        EXPECT_STREQ(text, row.expected) << row.name;
        EXPECT_EQ(WinQueryClassName(client, row.cchMax, name), row.copied) << row.name;
        EXPECT_STREQ(name, row.expected) << row.name;
        // With three characters copied the terminator is at index 3, so index 4 must still hold
        // the filler.
        EXPECT_EQ(text[row.copied + 1], 'x') << row.name << ": wrote past the terminator";
    }
    // With no room even for a terminator, nothing is written and the count is 0.
    char untouched[2] = {'x', 'x'};
    EXPECT_EQ(WinQueryWindowText(client, 0, untouched), 0);
    EXPECT_EQ(untouched[0], 'x') << "a buffer of size 0 is not written";
    EXPECT_EQ(WinQueryWindowTextLength(client), 3);

    // A null text is accepted and leaves the window with an empty one.
    ASSERT_TRUE(WinSetWindowText(client, nullptr));
    EXPECT_EQ(TextOf(client), "");
}

TEST_F(WindowData, KeyStateFollowsPressesAndReleases)
{
    // The steps act on one key in this order, and each expected state builds on the one before.
    // The toggle flips on a press and stays as it is on a release.
    struct Step {
        const char *name;
        bool press;
        LONG expected;
    } steps[] = {
        {"first press: down and toggled", true, KS_DOWN | KS_TOGGLE},
        {"release: toggled only", false, KS_TOGGLE},
        {"second press: down, toggle cleared", true, KS_DOWN},
        {"release: nothing", false, 0},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(step.press ? win::host::PressKey(VK_F5) : win::host::ReleaseKey(VK_F5));
        EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_F5), step.expected) << step.name;
        EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT), 0) << step.name << ": another key";
    }
    win::host::PressKey(VK_SHIFT);
    // Shift is held down at this point, so the 0 comes from the wrong window handle and not from
    // an idle key.
    EXPECT_EQ(WinGetKeyState(0x12345, VK_SHIFT), 0) << "not the desktop";
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, 256), 0) << "no such key";
    EXPECT_FALSE(win::host::PressKey(0));
    EXPECT_FALSE(win::host::PressKey(256));
    win::host::ReleaseKey(VK_SHIFT);

    // Bringing the state in line with the keyboard's sets and clears KS_DOWN only.
    win::host::PressKey(VK_F5); // down and toggled
    ASSERT_TRUE(win::host::SetKeyDown(VK_F5, false));
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_F5), KS_TOGGLE);
    // A second real press would have cleared the toggle, as in the steps above; SetKeyDown leaves
    // it set.
    ASSERT_TRUE(win::host::SetKeyDown(VK_F5, true));
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_F5), KS_DOWN | KS_TOGGLE);
    EXPECT_FALSE(win::host::SetKeyDown(256, true));
    win::host::ReleaseKey(VK_F5);
}

TEST_F(WindowData, AnAnchorBlockPerThreadUntilTerminated)
{
    // SetUp has already initialized this thread, and a second anchor block is refused with 0.
    EXPECT_EQ(WinInitialize(0), 0u) << "the thread has one already";
    EXPECT_EQ(WinQueryAnchorBlock(HWND_DESKTOP), hab_);
    HWND frame = Frame("F");
    EXPECT_EQ(WinQueryAnchorBlock(frame), hab_);

    ASSERT_TRUE(WinTerminate(hab_));
    EXPECT_EQ(WinQueryAnchorBlock(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryAnchorBlock(frame), 0u) << "its anchor block is gone";
    // The old handle no longer counts as an anchor block, neither for registering a class nor for
    // terminating once more.
    EXPECT_FALSE(WinRegisterClass(hab_, "Late", Ignore, 0, 0));
    EXPECT_FALSE(WinTerminate(hab_));
    // TearDown terminates hab_, so the member must name a live anchor block again before the test
    // ends.
    hab_ = WinInitialize(0);
    EXPECT_NE(hab_, 0u);
}

TEST_F(WindowData, ClassRegistration)
{
    // Each of the four calls has a single wrong argument: a system class's name, an empty name, no
    // procedure, no anchor block.
    EXPECT_FALSE(WinRegisterClass(hab_, WC_BUTTON, Ignore, 0, 0)) << "a system class";
    EXPECT_FALSE(WinRegisterClass(hab_, "", Ignore, 0, 0));
    EXPECT_FALSE(WinRegisterClass(hab_, "NoProc", nullptr, 0, 0));
    EXPECT_FALSE(WinRegisterClass(0, "NoAnchor", Ignore, 0, 0));

    // Registering again replaces the procedure for the windows created from then on.
    ASSERT_TRUE(WinRegisterClass(hab_, kTestClient, Ignore, 0, 0));
    HWND frame = Frame("F", nullptr);
    spy::Start();
    Child(frame, kTestClient, 1);
    // SetUp registered the class with TestClientProc, which without a script calls
    // WinDefWindowProc. That no such call is recorded shows that Ignore took its place, and the
    // one message shows that the window was still reached.
    EXPECT_TRUE(wpt::CallsNamed(spy::Calls(), "WinDefWindowProc").empty());
    EXPECT_EQ(wpt::CallsNamed(spy::Calls(), "Message").size(), 1u) << wpt::Dump(spy::Calls());
}

} // namespace
