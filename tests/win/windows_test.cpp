// The window tree: z-order, activation and focus, frames and their clients, destruction.
#include "win_test_support.h"

namespace {

using namespace wintest;
using wpt::kAny;

class Windows : public WinTest {};

TEST_F(Windows, ZOrderRelationsOfThreeFrames)
{
    // From top to bottom the order is now c, b, a; every expected value in the table follows from
    // it.
    HWND a = Frame("A"), b = Frame("B"), c = Frame("C"); // each new frame goes on top
    struct Case {
        const char *name;
        HWND hwnd;
        LONG cmd;
        HWND expected;
    } cases[] = {
        {"top frame's next", c, QW_NEXT, b},
        {"middle frame's next", b, QW_NEXT, a},
        {"last sibling has no next", a, QW_NEXT, 0},
        {"top frame has no previous", c, QW_PREV, 0},
        {"last frame's previous", a, QW_PREV, b},
        {"desktop's top child", HWND_DESKTOP, QW_TOP, c},
        {"desktop's bottom child", HWND_DESKTOP, QW_BOTTOM, a},
        {"a frame's parent is the desktop", a, QW_PARENT, HWND_DESKTOP},
        {"the desktop has no parent", HWND_DESKTOP, QW_PARENT, 0},
        {"the desktop has no sibling", HWND_DESKTOP, QW_NEXT, 0},
        {"a frame without children", WinWindowFromID(a, FID_CLIENT), QW_TOP, 0},
        {"an unknown relation", a, 99, 0},
    };
    for (const Case &row : cases)
        EXPECT_EQ(WinQueryWindow(row.hwnd, row.cmd), row.expected) << row.name;
}

TEST_F(Windows, ActivatingBringsAFrameToTheTopAndClosingTheActiveOneActivatesTheNext)
{
    // The frame created last is on top and active, with no call to activate it.
    HWND a = Frame("A"), b = Frame("B"), c = Frame("C");
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), c);

    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, a)); // z-order now a, c, b
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), a);
    EXPECT_EQ(WinQueryWindow(a, QW_NEXT), c);
    // The focus goes to the activated frame itself, not to its client.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a);

    // The frame's own handling of WM_CLOSE destroys it. With the order a, c, b, the next one below
    // is c, which gets both activation and focus.
    WinSendMsg(a, WM_CLOSE, 0, 0);
    EXPECT_FALSE(WinIsWindow(hab_, a));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), c);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c);

    // Stacking without activating leaves the active frame where it is; when it goes, the next
    // one below it takes over, or failing that the topmost.
    ASSERT_TRUE(WinSetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER)); // b, c
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), c);
    // c is now the bottom frame, so there is none below it to take over and the topmost one, b, is
    // chosen.
    WinDestroyWindow(c);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), b);

    WinDestroyWindow(b);
    // With the last frame gone, neither an active window nor a focus remains.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
}

TEST_F(Windows, TheDesktopsOwnWindowStaysAtTheBottomWhenActivated)
{
    HWND desktop = Frame("Desktop");
    // Marks this frame as the one that activation does not raise.
    ASSERT_TRUE(win::host::SetBottomWindow(desktop));
    HWND folder = Frame("Programs");
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, desktop));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), desktop);
    // Activation would bring an ordinary frame to the top; here the folder stays above although
    // the desktop's window is active.
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), folder);
    EXPECT_EQ(WinQueryWindow(desktop, QW_NEXT), 0u) << "nothing below it, so nothing to close";

    // Once it is gone, a frame made again with its handle's place is an ordinary frame.
    WinDestroyWindow(desktop);
    HWND other = Frame("Other");
    // The new frame starts on top, so the folder is raised over it first. Otherwise activating the
    // new one would prove nothing about it being raised.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, folder));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, other));
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), other);
    EXPECT_FALSE(win::host::SetBottomWindow(WinWindowFromID(folder, FID_CLIENT)))
        << "only a top-level window";
    // Zero is accepted, unlike the client window just above.
    EXPECT_TRUE(win::host::SetBottomWindow(0));
}

TEST_F(Windows, AHiddenFrameIsPassedOverWhenTheActiveFrameCloses)
{
    HWND a = Frame("A");
    // Made directly because Frame passes WS_VISIBLE. Null is allowed in place of the flags and of
    // the client handle.
    HWND hidden = WinCreateStdWindow(HWND_DESKTOP, 0, nullptr, WC_CONTAINER, "Hidden", 0, 0, 0,
                                     nullptr);
    HWND b = Frame("B"); // z-order b, hidden, a
    ASSERT_EQ(WinQueryWindow(b, QW_NEXT), hidden);
    WinSendMsg(b, WM_CLOSE, 0, 0);
    // The hidden frame is directly below the closed one, yet activation goes past it to the next
    // visible frame.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a);
}

TEST_F(Windows, FocusingAWindowActivatesItsFrameAndFallsBackToItWhenTheWindowGoes)
{
    HWND clientA = 0;
    HWND a = Frame("A", kTestClient, &clientA);
    HWND b = Frame("B");
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), b);

    // The focus is given to a client, and its frame is activated and raised on the way.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, clientA));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), clientA);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), a);

    WinDestroyWindow(clientA);
    // The frame is still there and active, so the focus falls back to it instead of being lost.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a);

    EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, 0)) << "0 names no window";
    // The desktop's handle is the way to take the focus away: the call succeeds and leaves no
    // window active.
    EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, HWND_DESKTOP));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
}

TEST_F(Windows, WmCloseDestroysTheFrameWithItsClient)
{
    HWND client = 0;
    HWND frame = Frame("Folder", kTestClient, &client);
    // Recording starts after the frame is made, which keeps the creation messages out of the
    // expected sequence.
    spy::Start();
    WinSendMsg(frame, WM_CLOSE, 0, 0);
    // The client runs the test's procedure, so its WM_DESTROY shows up, after the WM_CLOSE sent to
    // the frame that caused it.
    wpt::ExpectSequence(spy::Calls(),
                        {{"WinSendMsg", {frame, WM_CLOSE, 0, 0}},
                         {"Message", {client, WM_DESTROY, 0, 0}}},
                        "closing a frame");
    EXPECT_FALSE(WinIsWindow(hab_, frame));
    EXPECT_FALSE(WinIsWindow(hab_, client));
}

TEST_F(Windows, AWindowIsDestroyedBeforeItsChildrenWhichStillExistDuringItsWmDestroy)
{
    // A window of the test's class right on the desktop, not a frame, so that its own WM_DESTROY
    // also reaches the script and the record.
    HWND parent = WinCreateWindow(HWND_DESKTOP, kTestClient, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1,
                                  nullptr, nullptr);
    HWND first = Child(parent, kTestClient, 2);
    HWND second = Child(parent, kTestClient, 3); // below `first`
    HWND topChildDuringDestroy = 0;
    // Set once the three windows exist, so it handles no creation message. It asks for the
    // parent's top child while the parent is being told of its destruction.
    g_script = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM) {
        if (msg == WM_DESTROY && hwnd == parent)
            topChildDuringDestroy = WinQueryWindow(parent, QW_TOP);
        return MRESULT(nullptr);
    };
    spy::Start();
    ASSERT_TRUE(WinDestroyWindow(parent));
    // The parent hears first, then the children from the top of the z-order down: Child places
    // each new window at the bottom, hence `first` before `second`.
    wpt::ExpectSequence(spy::Calls(),
                        {{"Message", {parent, WM_DESTROY}},
                         {"Message", {first, WM_DESTROY}},
                         {"Message", {second, WM_DESTROY}}},
                        "destruction order");
    EXPECT_EQ(topChildDuringDestroy, first);
    for (HWND hwnd : {parent, first, second})
        EXPECT_FALSE(WinIsWindow(hab_, hwnd));
}

TEST_F(Windows, TheClientIsFoundByItsIdentifierAndNamedByItsClass)
{
    // System classes report a name made of "#" and a number, registered ones the name they were
    // registered under.
    struct Case {
        const char *name;
        const char *clientClass;
        const char *expectedClass;
    } cases[] = {
        {"container client", WC_CONTAINER, "#37"},
        {"registered client", kTestClient, "TestClient"},
        {"static client", WC_STATIC, "#5"},
    };
    for (const Case &row : cases) {
        HWND client = 0;
        HWND frame = Frame(row.name, row.clientClass, &client);
        EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client) << row.name;
        // The frame is the client's owner as well as its parent, which is how a control used as
        // client gets its notifications to the frame.
        EXPECT_EQ(WinQueryWindow(client, QW_OWNER), frame) << row.name;
        EXPECT_EQ(ClassOf(client), row.expectedClass) << row.name;
        EXPECT_EQ(ClassOf(frame), WC_FRAME) << row.name;
        EXPECT_EQ(TextOf(frame), row.name);
    }
    // A null client class gives a frame without a client, so the lookup by FID_CLIENT finds
    // nothing.
    HWND bare = Frame("no client", nullptr);
    EXPECT_EQ(WinWindowFromID(bare, FID_CLIENT), 0u);
    EXPECT_EQ(win::host::QueryFrameFlags(bare), std::optional<ULONG>(FCF_TITLEBAR));
}

TEST_F(Windows, AFrameWhoseClientCannotBeCreatedLeavesNothingBehind)
{
    // Starts as a nonzero number to show that the failing call itself writes the 0.
    HWND client = 123;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, nullptr, "NoSuchClass", "X", 0, 0, 0,
                                 &client),
              0u);
    EXPECT_EQ(client, 0u);
    // The call creates a frame and a client together; when the client fails, the frame must be
    // neither left on the desktop nor made active.
    EXPECT_TRUE(win::host::QueryChildren(HWND_DESKTOP).empty());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
}

TEST_F(Windows, WmCreateCanRefuseAWindowOrDestroyIt)
{
    struct Case {
        const char *name;
        // The first script answers 1 to WM_CREATE, which refuses the window, and 0 to all other
        // messages.
        Script script;
    } cases[] = {
        {"WM_CREATE answers TRUE",
         [](HWND, ULONG msg, MPARAM, MPARAM) { return MRFROMLONG(msg == WM_CREATE); }},
        {"the window destroys itself in WM_CREATE",
         [](HWND hwnd, ULONG msg, MPARAM, MPARAM) {
             // The answer to WM_CREATE is 0, which would let creation go on. WinCreateWindow has
             // to find out by itself that the window is gone and return 0, not a dead handle.
             if (msg == WM_CREATE)
                 WinDestroyWindow(hwnd);
             return MRESULT(nullptr);
         }},
    };
    for (const Case &row : cases) {
        g_script = row.script;
        EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, kTestClient, "", WS_VISIBLE, 0, 0, 0, 0, 0,
                                  HWND_TOP, 0, nullptr, nullptr),
                  0u)
            << row.name;
        EXPECT_TRUE(win::host::QueryChildren(HWND_DESKTOP).empty()) << row.name;
    }
}

TEST_F(Windows, CreationRejectsWhatNamesNothing)
{
    HWND frame = Frame("F", nullptr);
    HWND other = Frame("G");
    HWND child = Child(frame, WC_STATIC, 1);
    // One thing is wrong in each row. In the last one the window to insert behind exists, but it
    // is a child of the desktop and not of the frame.
    struct Case {
        const char *name;
        HWND parent;
        const char *windowClass;
        HWND owner;
        HWND insertBehind;
    } cases[] = {
        {"unknown class", frame, "NoSuchClass", 0, HWND_TOP},
        {"null class", frame, nullptr, 0, HWND_TOP},
        {"parent 0", 0, WC_STATIC, 0, HWND_TOP},
        {"owner never issued", frame, WC_STATIC, 0x7FFFFFF0, HWND_TOP},
        {"insert behind a window of another parent", frame, WC_STATIC, 0, other},
    };
    for (const Case &row : cases)
        EXPECT_EQ(WinCreateWindow(row.parent, row.windowClass, "", 0, 0, 0, 0, 0, row.owner,
                                  row.insertBehind, 7, nullptr, nullptr),
                  0u)
            << row.name;
    // The child made beforehand is still the only one, so no rejected call left a window in the
    // frame.
    EXPECT_EQ(win::host::QueryChildren(frame), std::vector<HWND>{child});
}

TEST_F(Windows, PositionAndVisibilityAreKeptAsGiven)
{
    HWND frame = Frame("F");
    // The y of -6 lies outside the parent and is to be kept as it is, not clamped to 0.
    HWND child = WinCreateWindow(frame, WC_STATIC, "text", WS_VISIBLE | SS_TEXT, 36, -6, 129, 8,
                                 frame, HWND_TOP, 302, nullptr, nullptr);
    auto info = win::host::QueryWindowInfo(child);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->className, WC_STATIC);
    EXPECT_EQ(info->id, 302);
    EXPECT_EQ(info->text, "text");
    EXPECT_EQ(info->style, WS_VISIBLE | SS_TEXT);
    EXPECT_EQ(std::vector<LONG>({info->x, info->y, info->cx, info->cy}),
              std::vector<LONG>({36, -6, 129, 8}));

    // The 0 given as the window to insert behind does no harm because SWP_ZORDER is absent; with
    // that flag a 0 makes the call fail.
    ASSERT_TRUE(WinSetWindowPos(child, 0, 1, 2, 3, 4, SWP_MOVE | SWP_SIZE | SWP_HIDE));
    info = win::host::QueryWindowInfo(child);
    EXPECT_EQ(std::vector<LONG>({info->x, info->y, info->cx, info->cy}),
              std::vector<LONG>({1, 2, 3, 4}));
    // Hiding shows in the style too: SWP_HIDE takes WS_VISIBLE out of it.
    EXPECT_EQ(info->style & WS_VISIBLE, 0u);
}

TEST_F(Windows, WinQueryWindowPosTellsThePlaceTheStackingAndWhetherTheWindowShows)
{
    HWND below = Frame("Below"), above = Frame("Above");
    ASSERT_TRUE(WinSetWindowPos(below, 0, 40, 300, 520, 360, SWP_MOVE | SWP_SIZE));
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(below, &swp));
    EXPECT_EQ(std::vector<LONG>({swp.x, swp.y, swp.cx, swp.cy}),
              std::vector<LONG>({40, 300, 520, 360}));
    EXPECT_EQ(swp.hwnd, below);
    // Names the window directly above this one in the z-order. The topmost window has none above
    // it and reports HWND_TOP.
    EXPECT_EQ(swp.hwndInsertBehind, above);
    // The flags tell the state, not the last change: a visible window gives 0 although it was just
    // moved and sized, a hidden one gives SWP_HIDE.
    EXPECT_EQ(swp.fl, 0u);
    ASSERT_TRUE(WinQueryWindowPos(above, &swp));
    EXPECT_EQ(swp.hwndInsertBehind, HWND_TOP);
    ASSERT_TRUE(WinSetWindowPos(above, 0, 0, 0, 0, 0, SWP_HIDE));
    ASSERT_TRUE(WinQueryWindowPos(above, &swp));
    EXPECT_EQ(swp.fl, ULONG(SWP_HIDE));

    // Nowhere to put the answer (a bad handle: see the stale handles).
    EXPECT_FALSE(WinQueryWindowPos(below, nullptr));
}

TEST_F(Windows, ADisplayDriverSetsOnlyTheFullPlaceOfATopLevelWindow)
{
    HWND frame = Frame("F");
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    // Sets position and size in one call, and WinQueryWindowPos then reports these values.
    ASSERT_TRUE(win::host::SetWindowPlace(frame, 10, 20, 300, 200));
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
    EXPECT_EQ(std::vector<LONG>({swp.x, swp.y, swp.cx, swp.cy}),
              std::vector<LONG>({10, 20, 300, 200}));
    EXPECT_FALSE(win::host::SetWindowPlace(client, 1, 2, 3, 4)) << "not top-level";
    EXPECT_FALSE(win::host::SetWindowPlace(frame, 1, 2, 0, 4)) << "no width";
    EXPECT_FALSE(win::host::SetWindowPlace(0x7777, 1, 2, 3, 4)) << "no window";
    ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
    // The three refused calls all asked for an x of 1, so the 10 shows that the frame kept its
    // earlier place.
    EXPECT_EQ(swp.x, 10) << "kept";
}

} // namespace
