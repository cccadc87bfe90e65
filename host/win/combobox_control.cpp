// The combination box class: a list of items with one selection and a text of its own. Only the
// user's actions notify the owner; a selection made by message changes the text silently. The
// list may be dropped below the box while the user picks from it.
#include <string>
#include <vector>

#include "win/bounded_copy.h"
#include "win/default_procedures.h"
#include "win/driver_notices.h"
#include "win/messages.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

struct ComboBoxState : ControlState {
    std::vector<std::string> items;
    LONG selection = LIT_NONE;
    bool dropped = false;

    bool IsItem(LONG index) const
    {
        return index >= 0 && index < static_cast<LONG>(items.size());
    }
};

// List indexes travel as 16-bit signed values in the low half of a parameter.
LONG IndexFrom(MPARAM mp) { return static_cast<SHORT>(SHORT1FROMMP(mp)); }

MRESULT InsertItem(ComboBoxState &list, LONG index, const char *text)
{
    LONG count = static_cast<LONG>(list.items.size());
    if (index == LIT_END)
        index = count;
    // Indexes are 16-bit and signed: a list holds at most 0x7FFF items.
    if (!text || index < 0 || index > count || count >= 0x7FFF)
        return MRFROMSHORT(LIT_ERROR);
    list.items.insert(list.items.begin() + index, text);
    if (list.selection >= index)
        ++list.selection;
    return MRFROMSHORT(index);
}

void Select(HWND hwnd, ComboBoxState &list, LONG index)
{
    list.selection = index;
    Get(hwnd)->text = list.items[index];
    NoticeLook(hwnd);
}

bool UserSelects(HWND hwnd, LONG index, bool confirm)
{
    Window *window = Get(hwnd);
    ComboBoxState *list = ControlOf<ComboBoxState>(hwnd);
    if (!list || (window->style & WS_DISABLED) || !list->IsItem(index))
        return false;
    Select(hwnd, *list, index);
    NotifyOwner(hwnd, CBN_SELECTIONCHANGED, MPFROMHWND(hwnd));
    if (confirm && Get(hwnd)) // the owner may have closed the list's window meanwhile
        NotifyOwner(hwnd, CBN_SELECTIONCONFIRMED, MPFROMHWND(hwnd));
    return true;
}

} // namespace

MRESULT ComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        Get(hwnd)->control = std::make_unique<ComboBoxState>();
        return 0;
    }
    ComboBoxState *list = ControlOf<ComboBoxState>(hwnd);
    if (!list)
        return DefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case LM_QUERYITEMCOUNT:
        return MRFROMSHORT(list->items.size());
    case LM_INSERTITEM: {
        MRESULT index = InsertItem(*list, IndexFrom(mp1), static_cast<const char *>(mp2));
        NoticeLook(hwnd);
        return index;
    }
    case LM_SELECTITEM: {
        LONG index = IndexFrom(mp1);
        if (mp2) {
            if (!list->IsItem(index))
                return MRFROMLONG(FALSE);
            Select(hwnd, *list, index);
        } else if (index == LIT_NONE || index == list->selection) {
            list->selection = LIT_NONE;
            NoticeLook(hwnd);
        } else if (!list->IsItem(index)) {
            return MRFROMLONG(FALSE);
        }
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYSELECTION: {
        // One selection at most: it is the next selected item after mp1 when it lies beyond.
        LONG after = IndexFrom(mp1);
        bool found = list->selection != LIT_NONE && (after == LIT_FIRST || list->selection > after);
        return MRFROMSHORT(found ? list->selection : LIT_NONE);
    }
    case LM_QUERYITEMTEXTLENGTH: {
        LONG index = IndexFrom(mp1);
        return MRFROMSHORT(list->IsItem(index) ? list->items[index].size() : LIT_ERROR);
    }
    case LM_QUERYITEMTEXT: {
        LONG index = IndexFrom(mp1);
        LONG cchMax = SHORT2FROMMP(mp1);
        char *buffer = static_cast<char *>(mp2);
        return MRFROMSHORT(CopyBounded(list->IsItem(index) ? list->items[index] : std::string(),
                                       cchMax, buffer));
    }
    default:
        return DefWindowProc(hwnd, msg, mp1, mp2);
    }
}

bool host::PickListItem(HWND hwndList, LONG index) { return UserSelects(hwndList, index, true); }

bool host::MoveToListItem(HWND hwndList, LONG index)
{
    return UserSelects(hwndList, index, false);
}

bool host::DropList(HWND hwndList, bool dropped)
{
    Window *window = Get(hwndList);
    ComboBoxState *list = ControlOf<ComboBoxState>(hwndList);
    if (!list || (dropped && (window->style & WS_DISABLED)))
        return false;
    if (list->dropped != dropped) {
        list->dropped = dropped;
        NoticeLook(hwndList);
    }
    return true;
}

std::optional<host::ListInfo> host::QueryList(HWND hwndList)
{
    const ComboBoxState *list = ControlOf<ComboBoxState>(hwndList);
    if (!list)
        return std::nullopt;
    return ListInfo{list->items, list->selection, list->dropped};
}

} // namespace win
