// The entry field class: one line of text the user types into, with a cursor and a selection.
// Its text is the window text. The keys reach it as WM_CHAR while it has the focus; what the
// pointer does is given by the screen, which knows where the characters are drawn.
//
// As on X, what the user selects becomes the primary selection at once (the middle button pastes
// it elsewhere), and cut, copy and paste go through the clipboard.
#include <algorithm>

#include "base/utf8.h"
#include "win/clipboard.h"
#include "win/default_procedures.h"
#include "win/driver_notices.h"
#include "win/edit_text.h"
#include "win/messages.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

// What a field takes until its owner says otherwise, as the platform's fields do.
constexpr std::size_t kDefaultLimit = 32;

struct EntryState : ControlState {
    std::size_t anchor = 0, cursor = 0;
    std::size_t limit = kDefaultLimit;
    bool changed = false;
};

struct Field {
    Window *window;
    EntryState *state;

    std::string &Text() const { return window->text; }
    std::size_t First() const { return std::min(state->anchor, state->cursor); }
    std::size_t Last() const { return std::max(state->anchor, state->cursor); }
    bool ReadOnly() const { return (window->style & ES_READONLY) != 0; }
    bool Unreadable() const { return (window->style & ES_UNREADABLE) != 0; }
};

// The field, its positions brought in line with its text (which WinSetWindowText may have
// changed under them).
std::optional<Field> FieldOf(HWND hwnd)
{
    Window *window = Get(hwnd);
    EntryState *state = ControlOf<EntryState>(hwnd);
    if (!window || !state)
        return std::nullopt;
    state->anchor = CharacterStart(window->text, state->anchor);
    state->cursor = CharacterStart(window->text, state->cursor);
    return Field{window, state};
}

// Selects from `anchor` to `cursor`; the user's selection becomes the primary one.
void Select(HWND hwnd, const Field &field, std::size_t anchor, std::size_t cursor, bool byUser)
{
    const std::string &text = field.Text();
    anchor = CharacterStart(text, anchor);
    cursor = CharacterStart(text, cursor);
    if (anchor == field.state->anchor && cursor == field.state->cursor)
        return;
    field.state->anchor = anchor;
    field.state->cursor = cursor;
    if (byUser && anchor != cursor && !field.Unreadable())
        host::SetClipboardText(host::Selection::Primary,
                               text.substr(field.First(), field.Last() - field.First()));
    NoticeLook(hwnd);
}

// Puts `typed` in place of the selection, as much of it as the limit leaves room for; false
// when nothing of it fits (the owner hears of the overflow).
bool Replace(HWND hwnd, const Field &field, std::string_view typed)
{
    std::string &text = field.Text();
    std::size_t first = field.First(), last = field.Last();
    std::size_t kept = text.size() - (last - first);
    std::size_t room = field.state->limit > kept ? field.state->limit - kept : 0;
    std::string_view fits = FitInto(typed, room);
    if (fits.size() < typed.size())
        NotifyOwner(hwnd, EN_OVERFLOW, MPFROMHWND(hwnd));
    if (!Get(hwnd) || (fits.empty() && first == last))
        return false;
    text.replace(first, last - first, fits);
    field.state->anchor = field.state->cursor = first + fits.size();
    field.state->changed = true;
    NoticeLook(hwnd);
    NotifyOwner(hwnd, EN_CHANGE, MPFROMHWND(hwnd));
    return true;
}

bool Copy(const Field &field)
{
    if (field.First() == field.Last() || field.Unreadable())
        return false;
    host::SetClipboardText(host::Selection::Clipboard,
                           field.Text().substr(field.First(), field.Last() - field.First()));
    return true;
}

bool Paste(HWND hwnd, const Field &field, host::Selection which)
{
    if (field.ReadOnly())
        return false;
    std::string pasted = OneLine(host::QueryClipboardText(which));
    return !pasted.empty() && Replace(hwnd, field, pasted);
}

bool Erase(HWND hwnd, const Field &field)
{
    return !field.ReadOnly() && field.First() != field.Last() && Replace(hwnd, field, {});
}

// A key that moves the cursor: with Shift the selection follows it, without it the selection
// is dropped (Left and Right then go to its near end first).
bool Move(HWND hwnd, const Field &field, USHORT vkey, bool shift, bool ctrl)
{
    const std::string &text = field.Text();
    std::size_t cursor = field.state->cursor;
    bool selected = field.First() != field.Last();
    switch (vkey) {
    case VK_LEFT:
        cursor = !shift && selected && !ctrl ? field.First()
                 : ctrl                      ? WordBefore(text, cursor)
                                             : PreviousCharacter(text, cursor);
        break;
    case VK_RIGHT:
        cursor = !shift && selected && !ctrl ? field.Last()
                 : ctrl                      ? WordAfter(text, cursor)
                                             : NextCharacter(text, cursor);
        break;
    case VK_HOME:
        cursor = 0;
        break;
    case VK_END:
        cursor = text.size();
        break;
    default:
        return false;
    }
    Select(hwnd, field, shift ? field.state->anchor : cursor, cursor, true);
    return true;
}

// Backspace and Delete take the selection, else the character before or after the cursor.
bool Delete(HWND hwnd, const Field &field, bool forwards)
{
    if (field.ReadOnly())
        return false;
    if (field.First() == field.Last()) {
        const std::string &text = field.Text();
        std::size_t cursor = field.state->cursor;
        std::size_t other =
            forwards ? NextCharacter(text, cursor) : PreviousCharacter(text, cursor);
        if (other == cursor)
            return false;
        field.state->anchor = other;
    }
    return Replace(hwnd, field, {});
}

// Ctrl with a letter: the letter, also where the keyboard typed the control character.
char ControlLetter(USHORT chr)
{
    if (chr >= 1 && chr <= 26)
        return static_cast<char>('a' + chr - 1);
    return chr < 0x80 ? static_cast<char>(std::tolower(chr)) : 0;
}

// Ctrl with A, C, X or V; false for any other key.
bool ControlKey(HWND hwnd, const Field &field, USHORT chr)
{
    switch (ControlLetter(chr)) {
    case 'a':
        Select(hwnd, field, 0, field.Text().size(), true);
        return true;
    case 'c':
        Copy(field);
        return true;
    case 'x':
        if (Copy(field))
            Erase(hwnd, field);
        return true;
    case 'v':
        Paste(hwnd, field, host::Selection::Clipboard);
        return true;
    default:
        return false;
    }
}

// The keys that edit rather than type: moves, Backspace, Delete, and Insert with Shift or Ctrl.
bool EditingKey(HWND hwnd, const Field &field, USHORT vkey, bool shift, bool ctrl)
{
    if (Move(hwnd, field, vkey, shift, ctrl))
        return true;
    switch (vkey) {
    case VK_BACKSPACE:
        Delete(hwnd, field, false);
        return true;
    case VK_DELETE:
        if (!shift)
            Delete(hwnd, field, true);
        else if (Copy(field)) // Shift+Delete cuts
            Erase(hwnd, field);
        return true;
    case VK_INSERT:
        if (shift)
            Paste(hwnd, field, host::Selection::Clipboard);
        else if (ctrl)
            Copy(field);
        return shift || ctrl;
    default:
        return false;
    }
}

// A character the key typed goes before what its virtual key would do: the keypad with Num Lock
// on types digits on the keys of Home, End and Delete.
bool Char(HWND hwnd, const Field &field, MPARAM mp1, MPARAM mp2)
{
    USHORT flags = CHARMSG_FS(mp1);
    USHORT chr = CHARMSG_CHR(mp2);
    bool shift = flags & KC_SHIFT, ctrl = flags & KC_CTRL;
    bool character = (flags & KC_CHAR) && !(flags & KC_ALT);
    if (flags & KC_KEYUP)
        return false;
    if (character && ctrl && ControlKey(hwnd, field, chr))
        return true;
    std::string typed;
    if (character && !ctrl)
        text::AppendUtf8(typed, chr);
    if (!typed.empty() && OneLine(typed) == typed) {
        if (field.ReadOnly())
            return false;
        Replace(hwnd, field, typed);
        return true;
    }
    return (flags & KC_VIRTUALKEY) && EditingKey(hwnd, field, CHARMSG_VKEY(mp2), shift, ctrl);
}

} // namespace

MRESULT EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        Window *window = Get(hwnd);
        auto state = std::make_unique<EntryState>();
        state->anchor = state->cursor = window->text.size();
        window->control = std::move(state);
        return 0;
    }
    std::optional<Field> field = FieldOf(hwnd);
    if (!field)
        return DefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CHAR:
        return MRFROMLONG(Char(hwnd, *field, mp1, mp2));
    case WM_SETFOCUS:
        NotifyOwner(hwnd, mp2 ? EN_SETFOCUS : EN_KILLFOCUS, MPFROMHWND(hwnd));
        return 0;
    case EM_QUERYCHANGED: {
        bool changed = field->state->changed;
        field->state->changed = false;
        return MRFROMLONG(changed);
    }
    case EM_QUERYSEL:
        return MRFROM2SHORT(field->First(), field->Last());
    case EM_SETSEL:
        Select(hwnd, *field, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), false);
        return MRFROMLONG(TRUE);
    case EM_SETTEXTLIMIT: {
        field->state->limit = SHORT1FROMMP(mp1);
        std::string &text = field->Text();
        if (text.size() > field->state->limit) {
            text.resize(FitInto(text, field->state->limit).size());
            field->state->anchor = std::min(field->state->anchor, text.size());
            field->state->cursor = std::min(field->state->cursor, text.size());
            NoticeLook(hwnd);
        }
        return MRFROMLONG(TRUE);
    }
    case EM_COPY:
        return MRFROMLONG(Copy(*field));
    case EM_CUT:
        return MRFROMLONG(!field->ReadOnly() && Copy(*field) && Erase(hwnd, *field));
    case EM_CLEAR:
        return MRFROMLONG(Erase(hwnd, *field));
    case EM_PASTE:
        return MRFROMLONG(Paste(hwnd, *field, host::Selection::Clipboard));
    default:
        return DefWindowProc(hwnd, msg, mp1, mp2);
    }
}

std::optional<host::EntryFieldInfo> host::QueryEntryField(HWND hwnd)
{
    std::optional<Field> field = FieldOf(hwnd);
    if (!field)
        return std::nullopt;
    return EntryFieldInfo{field->Text(),        field->state->anchor, field->state->cursor,
                          field->state->limit,  field->ReadOnly(),    field->Unreadable(),
                          field->state->changed};
}

bool host::SelectEntryText(HWND hwnd, std::size_t anchor, std::size_t cursor)
{
    std::optional<Field> field = FieldOf(hwnd);
    if (!field || (field->window->style & WS_DISABLED))
        return false;
    Select(hwnd, *field, anchor, cursor, true);
    return true;
}

bool host::SelectEntryWord(HWND hwnd, std::size_t at)
{
    std::optional<Field> field = FieldOf(hwnd);
    if (!field || (field->window->style & WS_DISABLED))
        return false;
    Span word = WordAt(field->Text(), at);
    Select(hwnd, *field, word.first, word.last, true);
    return true;
}

bool host::PastePrimary(HWND hwnd, std::size_t at)
{
    std::optional<Field> field = FieldOf(hwnd);
    if (!field || (field->window->style & WS_DISABLED) || field->ReadOnly())
        return false;
    Select(hwnd, *field, at, at, false);
    return Paste(hwnd, *field, Selection::Primary);
}

} // namespace win
