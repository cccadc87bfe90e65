// The entry field as the keyboard, its owner and the clipboard see it: no screen is needed, the
// keys come as WM_CHAR and the clipboard is the window system's own.
#include <string>
#include <vector>

#include "base/utf8.h"
#include "win/clipboard.h"
#include "win_test_support.h"

namespace {

using namespace wintest;
using win::host::Selection;

// Notices are filtered by this id; the fields with ids 401 and 402 made in a later test add
// nothing to notes_.
constexpr USHORT kField = 400;
// Lies past the end of the test texts and so means their end: with "ab", (kAll, kAll) puts the
// cursor at 2, and (0, kAll) selects the whole text.
constexpr USHORT kAll = 0xFFFF;

// A key as a keyboard sends it: a virtual key, a character, or both, with the modifiers.
struct Key {
    // A zero vkey or chr means that the key has none; Press sets the matching flag only for a part
    // that is not zero.
    USHORT vkey = 0;
    char32_t chr = 0;
    USHORT modifiers = 0;
};
Key V(USHORT vkey, USHORT modifiers = 0) { return {vkey, 0, modifiers}; }
// Sends the plain letter with the Ctrl flag; a keyboard may send the control character instead,
// which the clipboard test does by hand.
Key Ctrl(char letter) { return {0, static_cast<char32_t>(letter), KC_CTRL}; }

class EntryField : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        // The field is a child of the frame but is owned by the client window, and it is the owner
        // that receives its WM_CONTROL messages.
        frame_ = Frame("Entry", kTestClient, &owner_);
        field_ = Child(frame_, WC_ENTRYFIELD, kField, WS_VISIBLE | ES_MARGIN, owner_);
        // Roomy enough for the texts of most tests; the test of the limit sets its own.
        WinSendMsg(field_, EM_SETTEXTLIMIT, MPFROMSHORT(64), 0);
        // Both selections start empty, so a test that expects "" cannot be misled by text left
        // from before.
        win::host::SetClipboardText(Selection::Clipboard, "");
        win::host::SetClipboardText(Selection::Primary, "");
        // Set last, so notices sent while the field is being made are not noted. Messages still go
        // on to the default procedure after being noted.
        g_script = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
            if (hwnd == owner_ && msg == WM_CONTROL && SHORT1FROMMP(mp1) == kField)
                notes_.push_back(SHORT2FROMMP(mp1));
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        };
    }

    // Answers whether the field used the key, which is how unused keys are told from its own.
    bool Press(const Key &key)
    {
        // A keypad 7 given as {VK_HOME, '7', 0} gets both flags. Flags a test puts in `modifiers`
        // pass through as they are, as for the key release.
        USHORT flags = key.modifiers | (key.vkey ? KC_VIRTUALKEY : 0) | (key.chr ? KC_CHAR : 0);
        return WinSendMsg(field_, WM_CHAR, MPFROMSH2CH(flags, 1, 0),
                          MPFROM2SHORT(key.chr, key.vkey)) != 0;
    }
    // Sends one key per character, not per byte: "cé€" is 1 + 2 + 3 bytes but three presses.
    void Type(const std::string &utf8)
    {
        for (std::size_t at = 0; at < utf8.size();) {
            text::CodePoint c = text::DecodeUtf8(std::string_view(utf8).substr(at));
            Press({0, c.value, 0});
            at += c.length;
        }
    }
    // Positions are byte offsets into the UTF-8 text. Both calls count as the program's doing, so
    // neither adds to notes_.
    void Set(const char *text, USHORT anchor, USHORT cursor)
    {
        WinSetWindowText(field_, text);
        WinSendMsg(field_, EM_SETSEL, MPFROM2SHORT(anchor, cursor), 0);
    }
    // The anchor stays where a selection began and the cursor moves, so either may be the smaller.
    // Two Shift+Left from the end of "abcd" leave anchor 4 and cursor 2, giving bytes 2 to 4,
    // "cd".
    std::string Selected()
    {
        auto info = win::host::QueryEntryField(field_);
        std::size_t first = std::min(info->anchor, info->cursor);
        std::size_t last = std::max(info->anchor, info->cursor);
        return info->text.substr(first, last - first);
    }
    std::size_t Cursor() { return win::host::QueryEntryField(field_)->cursor; }

    HWND frame_ = 0, owner_ = 0, field_ = 0;
    std::vector<USHORT> notes_;
};

TEST_F(EntryField, KeysEditTheTextCharacterByCharacter)
{
    struct Case {
        const char *name;
        const char *before;
        // Byte offsets, which may fall inside a character: 2 in "€" is taken back to 0.
        USHORT anchor, cursor;
        std::vector<Key> keys;
        std::string typed; // after the keys
        const char *after;
        std::string selected;
        // Counted in bytes: "abcé€" ends at 3 + 2 + 3 = 8.
        std::size_t cursorAfter;
    } cases[] = {
        {"typing at the end", "ab", kAll, kAll, {}, "cé€", "abcé€", "", 8},
        {"typing replaces the selection", "abcdef", 1, 4, {}, "X", "aXef", "", 2},
        {"Left steps over a whole character", "aé€", kAll, kAll, {V(VK_LEFT)}, "|", "aé|€", "", 4},
        {"Backspace takes a whole character", "aé", kAll, kAll, {V(VK_BACKSPACE)}, "", "a", "", 1},
        {"Delete takes the character after", "€b", 0, 0, {V(VK_DELETE)}, "", "b", "", 0},
        {"Backspace at the start does nothing", "ab", 0, 0, {V(VK_BACKSPACE)}, "", "ab", "", 0},
        {"Backspace takes the selection", "abcd", 1, 3, {V(VK_BACKSPACE)}, "", "ad", "", 1},
        {"Home and End", "abc", 1, 1, {V(VK_HOME)}, "<", "<abc", "", 1},
        {"End", "abc", 1, 1, {V(VK_END)}, ">", "abc>", "", 4},
        {"Shift+Left selects backwards", "abcd", kAll, kAll,
         {V(VK_LEFT, KC_SHIFT), V(VK_LEFT, KC_SHIFT)}, "", "abcd", "cd", 2},
        {"Shift+Home selects to the start", "aé€", kAll, kAll, {V(VK_HOME, KC_SHIFT)}, "",
         "aé€", "aé€", 0},
        {"Left without Shift goes to the selection's start", "abcd", 1, 3, {V(VK_LEFT)}, "",
         "abcd", "", 1},
        {"Right without Shift goes to the selection's end", "abcd", 1, 3, {V(VK_RIGHT)}, "",
         "abcd", "", 3},
        {"Ctrl+Left goes to the word's start", "one two", kAll, kAll, {V(VK_LEFT, KC_CTRL)}, "",
         "one two", "", 4},
        {"Ctrl+A selects everything", "abc", 1, 1, {Ctrl('a')}, "", "abc", "abc", 3},
        {"control characters are not typed", "ab", kAll, kAll, {}, "\t\x01", "ab", "", 2},
        {"a position inside a character is its start", "€", 2, 2, {}, "x", "x€", "", 1},
        // The keypad with Num Lock on: the key of Home types its digit.
        {"a keypad digit", "ab", 1, 1, {{VK_HOME, '7', 0}}, "", "a7b", "", 2},
        {"the keypad's point", "ab", kAll, kAll, {{VK_DELETE, '.', 0}}, "", "ab.", "", 3},
    };
    for (const Case &row : cases) {
        // Puts back text and selection for each row, so the rows do not depend on each other.
        Set(row.before, row.anchor, row.cursor);
        for (const Key &key : row.keys)
            Press(key);
        // Typed after the keys, so the typed text also marks where they left the cursor, like the
        // "|" in "aé|€".
        Type(row.typed);
        EXPECT_EQ(TextOf(field_), row.after) << row.name;
        EXPECT_EQ(Selected(), row.selected) << row.name;
        EXPECT_EQ(Cursor(), row.cursorAfter) << row.name;
    }
}

TEST_F(EntryField, TheLimitKeepsTypingAndPastingWithinItWithoutCuttingACharacter)
{
    // The limit counts bytes, not characters.
    WinSendMsg(field_, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0);
    Set("abc", kAll, kAll);
    Type("é€"); // é fits (2 bytes), € (3 bytes) does not
    EXPECT_EQ(TextOf(field_), "abcé");
    // One notice for the é that went in and one for the € that did not; the refused character is
    // no change.
    EXPECT_EQ(notes_, (std::vector<USHORT>{EN_CHANGE, EN_OVERFLOW}));

    Set("ab", kAll, kAll);
    // The field has 3 bytes left: c takes one, and € does not fit in the other two. The d behind
    // it would fit, but pasting stops at the first character that does not.
    win::host::SetClipboardText(Selection::Clipboard, "c€d");
    EXPECT_TRUE(Press(Ctrl('v')));
    EXPECT_EQ(TextOf(field_), "abc") << "the euro sign would need 3 bytes where 2 are left";

    // A text longer than a new limit is cut to it, between characters.
    Set("a€€", kAll, kAll);
    WinSendMsg(field_, EM_SETTEXTLIMIT, MPFROMSHORT(5), 0);
    // The text has 1 + 3 + 3 = 7 bytes; a cut at 5 would split the second €, so it falls back to
    // 4.
    EXPECT_EQ(TextOf(field_), "a€");
    // One byte is free after that cut, just enough for the b.
    Type("b");
    EXPECT_EQ(TextOf(field_), "a€b");
}

TEST_F(EntryField, CutCopyAndPasteGoThroughTheClipboardAndSelectingSetsThePrimary)
{
    Set("hello world", 0, 5);
    EXPECT_EQ(win::host::QueryClipboardText(Selection::Primary), "")
        << "what a program selects is not the user's selection";
    Press(Ctrl('c'));
    EXPECT_EQ(win::host::QueryClipboardText(Selection::Clipboard), "hello");
    // End drops the selection and puts the cursor at 11, from where the next key selects back to
    // the start of the word at 6.
    Press(V(VK_END));
    Press(V(VK_LEFT, KC_SHIFT | KC_CTRL));
    EXPECT_EQ(win::host::QueryClipboardText(Selection::Primary), "world");
    // The keyboard types the control character for Ctrl+X; the letter is read from it.
    Press({0, 0x18, KC_CTRL});
    EXPECT_EQ(TextOf(field_), "hello ");
    EXPECT_EQ(win::host::QueryClipboardText(Selection::Clipboard), "world");
    Press(V(VK_HOME));
    Press(Ctrl('v'));
    EXPECT_EQ(TextOf(field_), "worldhello ");

    // A pasted text of several lines becomes one line.
    win::host::SetClipboardText(Selection::Clipboard, "a\r\nb\tc\x7f");
    // Everything is selected first, so the paste replaces the old text instead of joining it.
    WinSendMsg(field_, EM_SETSEL, MPFROM2SHORT(0, kAll), 0);
    EXPECT_TRUE(WinSendMsg(field_, EM_PASTE, 0, 0));
    // The line break of two characters becomes one space, the tab another, and the 0x7f at the end
    // is dropped.
    EXPECT_EQ(TextOf(field_), "a b c");

    // The middle button pastes the primary selection where it is pressed.
    win::host::SetClipboardText(Selection::Primary, "X");
    EXPECT_TRUE(win::host::PastePrimary(field_, 1));
    EXPECT_EQ(TextOf(field_), "aX b c");

    // Nothing selected: nothing is copied, and the clipboard keeps what it had.
    WinSendMsg(field_, EM_SETSEL, MPFROM2SHORT(2, 2), 0);
    EXPECT_FALSE(WinSendMsg(field_, EM_COPY, 0, 0));
    // The line breaks are still there: pasting changes only what goes into the field, and the
    // primary selection is kept apart from the clipboard.
    EXPECT_EQ(win::host::QueryClipboardText(Selection::Clipboard), "a\r\nb\tc\x7f");
}

TEST_F(EntryField, AHiddenTextNeverReachesAClipboardAndAReadOnlyOneTakesNoTyping)
{
    HWND secret = Child(frame_, WC_ENTRYFIELD, 401, WS_VISIBLE | ES_UNREADABLE, owner_);
    WinSetWindowText(secret, "password");
    // Selecting succeeds, so the clipboards stay empty because the text is hidden and not for want
    // of a selection.
    EXPECT_TRUE(win::host::SelectEntryText(secret, 0, 8));
    EXPECT_FALSE(WinSendMsg(secret, EM_COPY, 0, 0));
    EXPECT_EQ(win::host::QueryClipboardText(Selection::Primary), "");
    EXPECT_EQ(win::host::QueryClipboardText(Selection::Clipboard), "");

    HWND shown = Child(frame_, WC_ENTRYFIELD, 402, WS_VISIBLE | ES_READONLY, owner_);
    WinSetWindowText(shown, "fixed");
    WinSendMsg(shown, EM_SETSEL, MPFROM2SHORT(0, kAll), 0);
    // Sent by hand, because Press always sends to field_.
    WinSendMsg(shown, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('x', 0));
    // The whole text is selected, so the refusal comes from the field being read-only; the copy
    // further down works on that same selection.
    EXPECT_FALSE(WinSendMsg(shown, EM_CUT, 0, 0));
    EXPECT_EQ(TextOf(shown), "fixed");
    EXPECT_TRUE(WinSendMsg(shown, EM_COPY, 0, 0)) << "what can be read can be copied";
}

// Only the typed x counts as a change; the Left key, the new selection and the text set by the
// program pass without a notice.
TEST_F(EntryField, TheOwnerHearsOfChangesAndOfTheFocusButNotOfMovesOrProgramChanges)
{
    Set("abc", kAll, kAll);
    WinSetFocus(HWND_DESKTOP, field_);
    Press(V(VK_LEFT));
    Type("x");
    WinSendMsg(field_, EM_SETSEL, MPFROM2SHORT(0, 0), 0);
    WinSetWindowText(field_, "program");
    WinSetFocus(HWND_DESKTOP, owner_);
    EXPECT_EQ(notes_, (std::vector<USHORT>{EN_SETFOCUS, EN_CHANGE, EN_KILLFOCUS}));
    EXPECT_TRUE(WinSendMsg(field_, EM_QUERYCHANGED, 0, 0));
    EXPECT_FALSE(WinSendMsg(field_, EM_QUERYCHANGED, 0, 0)) << "asked once, forgotten";
    // Anchor and cursor come back as the two halves of one number, so zero means both stand at the
    // start.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(field_, EM_QUERYSEL, 0, 0)), 0u);
}

TEST_F(EntryField, KeysItDoesNotUseAreLeftToOthers)
{
    // The last key is a release with neither character nor virtual key value, only its flags.
    for (Key key : {V(VK_NEWLINE), V(VK_ESC), V(VK_TAB), V(VK_F2), Key{0, 'q', KC_ALT},
                    Key{0, 0, KC_KEYUP | KC_VIRTUALKEY}})
        EXPECT_FALSE(Press(key)) << key.vkey;
    EXPECT_TRUE(Press(V(VK_BACKSPACE))) << "the field's own key, even with nothing to take";
}

} // namespace
