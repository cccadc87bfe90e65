// Message boxes: shown without waiting, with the keyboard on their OK button, kept above the
// window they are about, and gone when the user dismisses them.
#include "win_test_support.h"

namespace {

using namespace wintest;

class MessageBoxes : public WinTest {};

TEST_F(MessageBoxes, ABoxTakesTheKeyboardAndStaysAboveItsOwnerUntilDismissed)
{
    HWND owner = Frame("Programs");
    HWND other = Frame("Letters");
    HWND box = win::host::MessageBox(owner, "wpdesk", "\"Clock\" opened no view");
    ASSERT_NE(box, 0u);
    auto parts = win::host::QueryMessageBox(box);
    ASSERT_TRUE(parts);
    EXPECT_EQ(TextOf(box), "wpdesk");
    EXPECT_EQ(TextOf(parts->text), "\"Clock\" opened no view");
    EXPECT_EQ(TextOf(parts->button), "OK");
    EXPECT_EQ(WinWindowFromID(box, DID_OK), parts->button);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), box);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), parts->button);
    EXPECT_FALSE(win::host::QueryMessageBox(owner)) << "a frame is no message box";

    // The owner comes to the top with its box above it; another window does not bring it.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, owner));
    EXPECT_EQ(win::host::QueryChildren(HWND_DESKTOP), (std::vector<HWND>{box, owner, other}));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, other));
    EXPECT_EQ(win::host::QueryChildren(HWND_DESKTOP), (std::vector<HWND>{other, box, owner}));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, box));

    // Its button dismisses it; the owner hears nothing of it and has the keyboard again.
    spy::Start();
    ASSERT_TRUE(win::host::Click(parts->button));
    EXPECT_FALSE(WinIsWindow(hab_, box));
    EXPECT_TRUE(wpt::CallsNamed(spy::Calls(), "Message").empty());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
}

TEST_F(MessageBoxes, ClosingDismissesABoxAndABoxNeedsNoOwnerButAnOwnerThatIsAWindow)
{
    HWND box = win::host::MessageBox(0, "wpdesk", "cannot save \"Clock\"");
    ASSERT_NE(box, 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), box);
    WinSendMsg(box, WM_CLOSE, 0, 0);
    EXPECT_FALSE(WinIsWindow(hab_, box));
    EXPECT_FALSE(win::host::QueryMessageBox(box));

    EXPECT_EQ(win::host::MessageBox(0x7777, "wpdesk", "text"), 0u) << "no such owner";
    EXPECT_EQ(win::host::MessageBox(HWND_DESKTOP, "wpdesk", "text"), 0u);
    EXPECT_TRUE(win::host::QueryChildren(HWND_DESKTOP).empty()) << "nothing is left behind";
}

// A question: the buttons of its style, the default one with the keyboard, and the answer told
// once the box is gone; closing it is the answer that says no.
TEST_F(MessageBoxes, AQuestionAnswersWithTheButtonChosenOnceItIsGone)
{
    HWND owner = Frame("Programs");
    const struct {
        const char *name;
        ULONG style;
        std::vector<std::string> buttons;
        std::vector<ULONG> answers; // each button's
        std::string focused;
        ULONG closed; // what closing it answers
    } cases[] = {
        {"OK", MB_OK, {"OK"}, {MBID_OK}, "OK", MBID_OK},
        {"OK or Cancel", MB_OKCANCEL, {"OK", "Cancel"}, {MBID_OK, MBID_CANCEL}, "OK", MBID_CANCEL},
        {"Yes or No", MB_YESNO | MB_DEFBUTTON1, {"Yes", "No"}, {MBID_YES, MBID_NO}, "Yes", MBID_NO},
        {"Yes or No, No first",
         MB_YESNO | MB_DEFBUTTON2,
         {"Yes", "No"},
         {MBID_YES, MBID_NO},
         "No",
         MBID_NO},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ULONG> answers;
        bool goneWhenAnswered = false;
        HWND box = 0;
        auto ask = [&] {
            box = win::host::MessageBox(owner, "Delete", "Delete \"Clock\"?", c.style,
                                        [&](ULONG answer) {
                                            answers.push_back(answer);
                                            goneWhenAnswered = !WinIsWindow(hab_, box);
                                        });
            return box;
        };
        ask();
        ASSERT_NE(box, 0u);
        auto parts = win::host::QueryMessageBox(box);
        std::vector<std::string> texts;
        for (HWND button : parts->buttons)
            texts.push_back(TextOf(button));
        EXPECT_EQ(texts, c.buttons);
        EXPECT_EQ(TextOf(parts->button), c.focused);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), parts->button);

        WinSendMsg(box, WM_CLOSE, 0, 0);
        EXPECT_EQ(answers, std::vector<ULONG>{c.closed});
        EXPECT_TRUE(goneWhenAnswered);
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            ask();
            HWND button = win::host::QueryMessageBox(box)->buttons.at(i);
            answers.clear();
            goneWhenAnswered = false;
            ASSERT_TRUE(win::host::Click(button));
            EXPECT_EQ(answers, std::vector<ULONG>{c.answers[i]}) << c.buttons[i];
            EXPECT_TRUE(goneWhenAnswered);
        }
    }
    // A box destroyed otherwise (its owner's program ends) answers nothing.
    std::vector<ULONG> answers;
    HWND box = win::host::MessageBox(owner, "Delete", "?", MB_YESNO,
                                     [&](ULONG answer) { answers.push_back(answer); });
    WinDestroyWindow(box);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(win::host::MessageBox(owner, "wpdesk", "?", MB_OK | MB_DEFBUTTON2), 0u)
        << "a default button the box does not have";
    EXPECT_EQ(win::host::MessageBox(owner, "wpdesk", "?", 0x000E), 0u) << "no such buttons";
}

} // namespace
