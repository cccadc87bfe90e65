// A message box on the screen: its text wrapped into lines a reader takes in, its OK button with
// the keyboard, in the middle of the window it is about, and dismissed as people dismiss one.
#include <gtest/gtest.h>

#include <functional>

#include "headless_session.h"
#include "screen/text_metrics.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

// It is 110 characters long, more than two lines of fifty, so it has to be wrapped.
const std::string kMessage =
    "\"Clock\" opened no view: cannot start \"no-such-program-anywhere\": program not found (No "
    "such file or directory)";

// Each test starts with a box open over its owner and already on display. Tests may destroy the
// box and put another in `box`; the helpers read that member on each call, so they follow the one
// open now.
class MessageBoxOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        ULONG flags = FCF_TITLEBAR;
        owner = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Programs", 0, 0,
                                   0, nullptr);
        ASSERT_NE(owner, 0u);
        x.Settle();
        box = win::host::MessageBox(owner, "wpdesk", kMessage);
        ASSERT_NE(box, 0u);
        ASSERT_TRUE(x.Holds([&] { return Button().has_value(); }));
    }
    void TearDown() override { WinTerminate(hab); }

    // Gives copies in display list order. The tests count on that order: lines of text from top to
    // bottom, buttons from left to right.
    std::vector<DisplayItem> Items(ItemKind kind)
    {
        x.Settle();
        std::vector<DisplayItem> items;
        for (const DisplayItem &item : x.screen->DisplayList(box))
            if (item.kind == kind)
                items.push_back(item);
        return items;
    }
    // The first button of the box, or nothing while none is on display, which is how SetUp tells
    // that the box has come up.
    std::optional<DisplayItem> Button()
    {
        return x.FindItem(box, [](const DisplayItem &i) { return i.kind == ItemKind::Button; });
    }

    wpt::HeadlessSession x;
    HAB hab = 0;
    HWND owner = 0, box = 0;
};

TEST_F(MessageBoxOnScreen, TheTextIsWrappedAboveAFocusedOkInTheMiddleOfItsOwner)
{
    std::vector<DisplayItem> lines = Items(ItemKind::Static);
    ASSERT_GE(lines.size(), 2u) << "one line of " << kMessage.size() << " characters";
    std::string joined; // without the blanks lines break at
    screen::TextMetrics metrics;
    for (const DisplayItem &line : lines) {
        joined += line.text;
        // Whole in its line, and a line a reader takes in: some fifty characters at most.
        EXPECT_LE(metrics.TextWidth(line.text), line.rect.cx) << line.text;
        EXPECT_LE(metrics.TextWidth(line.text), 50 * metrics.CharWidth()) << line.text;
        EXPECT_GT(line.text.size(), 10u) << "a line broken too early: " << line.text;
    }
    std::string unbroken = kMessage;
    // Wrapping drops the blank at each break, so blanks are taken out of both texts; the
    // comparison then holds wherever the lines were broken.
    std::erase(joined, ' ');
    std::erase(unbroken, ' ');
    EXPECT_EQ(joined, unbroken) << "no word lost";
    // Each line starts no higher than the one before it ends, so no two of them overlap.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i].rect.y, lines[i - 1].rect.y + lines[i - 1].rect.cy);

    DisplayItem ok = *Button();
    EXPECT_EQ(ok.text, "OK");
    EXPECT_TRUE(ok.state & screen::kFocused);
    EXPECT_GE(ok.rect.y, lines.back().rect.y + lines.back().rect.cy) << "below the text";
    // Both rectangles are on the screen, while an item's is counted from its window's corner. That
    // is why the button's centre is compared with half the box's width alone, and the box's centre
    // with its owner's in full.
    screen::Rect placed = *x.backend->Placed(box), under = *x.backend->Placed(owner);
    EXPECT_NEAR(ok.rect.x + ok.rect.cx / 2, placed.cx / 2, 1) << "the button is centred";
    EXPECT_LE(ok.rect.y + ok.rect.cy, placed.cy);
    // One pixel is allowed because halves are cut to whole numbers: a width of 121 has its middle
    // at 60.
    EXPECT_NEAR(placed.x + placed.cx / 2, under.x + under.cx / 2, 1);
    EXPECT_NEAR(placed.y + placed.cy / 2, under.y + under.cy / 2, 1);
    EXPECT_EQ(x.backend->Stacking().front(), box);
    EXPECT_EQ(x.backend->Keyboard(), box);
    auto title = x.FindItem(box, [](const DisplayItem &i) { return i.kind == ItemKind::TitleBar; });
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "wpdesk");

    // Working in its owner brings the box along above it.
    ULONG flags = FCF_TITLEBAR;
    // A newer frame comes up on top, so the box and its owner both lie below it before the owner
    // is made active.
    HWND other = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Letters", 0, 0,
                                    0, nullptr);
    x.Settle();
    ASSERT_EQ(x.backend->Stacking().front(), other);
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, owner));
    x.Settle();
    // The whole order is compared, top first: the owner has risen above the other frame, and the
    // box has stayed above its owner.
    EXPECT_EQ(x.backend->Stacking(), (std::vector<HWND>{box, owner, other}));
}

TEST_F(MessageBoxOnScreen, EnterEscapeSpaceOrAClickOnOkDismissIt)
{
    // The functions read `box` and the button's place when they are called, not when the table is
    // built, so they act on a box that was opened anew.
    const struct {
        const char *name;
        std::function<void()> dismiss;
    } cases[] = {
        {"Enter", [this] { x.Press(VK_NEWLINE); }},
        {"the keypad's Enter", [this] { x.Press(VK_ENTER); }},
        {"Escape", [this] { x.Press(VK_ESC); }},
        {"Space", [this] { x.Press(VK_SPACE); }},
        {"a click on OK", [this] { x.Click(x.ScreenPoint(box, *Button())); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the box from SetUp; each later one needs a new box, as the case
        // before it closed the last.
        if (!WinIsWindow(hab, box)) {
            box = win::host::MessageBox(owner, "wpdesk", kMessage);
            ASSERT_TRUE(x.Holds([&] { return Button().has_value(); }));
        }
        // A click on its text, or a key that means nothing to it, leaves it.
        x.Click(x.ScreenPoint(box, Items(ItemKind::Static).front()));
        x.Press(VK_F5);
        // Without this check, a box closed by the stray click or key would make the dismissal
        // below pass without doing anything.
        ASSERT_TRUE(x.Holds([&] { return WinIsWindow(hab, box); }));
        c.dismiss();
        EXPECT_TRUE(x.Holds([&] { return !WinIsWindow(hab, box); }));
        // The window being gone from the model is not enough: the backend must have stopped
        // placing it too.
        EXPECT_FALSE(x.backend->Placed(box)) << "still shown";
        EXPECT_EQ(win::host::QueryActive(), owner) << "the keyboard goes back to its owner";
    }
}

// A question's buttons lie side by side below the text, as wide as each other and centred as a
// row; Enter presses the one with the keyboard, Tab moves it, Escape says no.
TEST_F(MessageBoxOnScreen, AQuestionsButtonsLieSideBySideAndTheKeysAnswerIt)
{
    // SetUp's box has a single button, so it makes way for a question.
    WinDestroyWindow(box);
    std::vector<ULONG> answers;
    // Opens the question and tells whether both its buttons are on display. Each answer is
    // appended, not just remembered, so one that came twice would show.
    auto ask = [&] {
        box = win::host::MessageBox(owner, "Delete", "Delete \"Clock\"?", MB_YESNO,
                                    [&](ULONG answer) { answers.push_back(answer); });
        return x.Holds([&] { return Items(ItemKind::Button).size() == 2; });
    };
    ASSERT_TRUE(ask());
    std::vector<DisplayItem> buttons = Items(ItemKind::Button);
    DisplayItem yes = buttons[0], no = buttons[1];
    EXPECT_EQ(yes.text, "Yes");
    EXPECT_EQ(no.text, "No");
    EXPECT_TRUE(yes.state & screen::kFocused);
    EXPECT_FALSE(no.state & screen::kFocused);
    EXPECT_EQ(yes.rect.y, no.rect.y);
    EXPECT_EQ(yes.rect.cx, no.rect.cx);
    // Strictly greater, so there is a gap between the buttons and they do not merely touch.
    EXPECT_GT(no.rect.x, yes.rect.x + yes.rect.cx) << "apart";
    EXPECT_GE(yes.rect.y, Items(ItemKind::Static).back().rect.y + 1) << "below the text";
    screen::Rect placed = *x.backend->Placed(box);
    // The middle of the row as a whole: with Yes at 40 and No at 110, each 60 wide, the row spans
    // 130 and its middle is 40 + 65 = 105, which is right for a box 210 wide.
    EXPECT_NEAR(yes.rect.x + (no.rect.x + no.rect.cx - yes.rect.x) / 2, placed.cx / 2, 1);
    EXPECT_LE(no.rect.x + no.rect.cx, placed.cx);

    const struct {
        const char *name;
        std::function<void()> answer;
        ULONG answered;
    } cases[] = {
        {"Enter", [this] { x.Press(VK_NEWLINE); }, MBID_YES},
        {"Tab, then Enter",
         [this] {
             // The keyboard starts on Yes, so one Tab takes it to No, and Enter presses that.
             x.Press(VK_TAB);
             x.Press(VK_NEWLINE);
         },
         MBID_NO},
        {"Escape", [this] { x.Press(VK_ESC); }, MBID_NO},
        {"a click on Yes", [&] { x.Click(x.ScreenPoint(box, Items(ItemKind::Button)[0])); },
         MBID_YES},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!WinIsWindow(hab, box)) {
            ASSERT_TRUE(ask());
        }
        // Leaves only the answers this case gives.
        answers.clear();
        c.answer();
        EXPECT_TRUE(x.Holds([&] { return !WinIsWindow(hab, box); }));
        // Exactly one answer is expected. The braces matter: they make a list holding the id,
        // where parentheses would make a list of that many zeros.
        EXPECT_EQ(answers, std::vector<ULONG>{c.answered});
    }
}

} // namespace
