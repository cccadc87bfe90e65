// The container class: the client of a folder window, holding a record (icon and title) for each
// object in the folder, at most one of them selected. What the user does with a record is told to
// the container's owner, which knows what the record stands for.
#include <algorithm>
#include <utility>

#include "win/activation.h"
#include "win/container_state.h"
#include "win/default_procedures.h"
#include "win/driver_notices.h"
#include "win/messages.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

// The identifier the entry field a title is edited in has among the container's children.
constexpr USHORT kEditorId = 0x7FF0;

// Gives a record's present position, or -1. Positions change when the records are set anew, so
// code that lets the owner run in between holds on to the identifier and asks again.
LONG IndexOf(const ContainerState &container, ULONG recordId)
{
    const auto &records = container.info.records;
    auto record = std::find_if(records.begin(), records.end(),
                               [&](const host::ContainerRecord &r) { return r.id == recordId; });
    return record == records.end() ? -1 : static_cast<LONG>(record - records.begin());
}

// Closes a title's entry field; the owner hears what was typed in it, or (null) that it was
// dropped.
void FinishEdit(HWND hwnd, HWND editor, ULONG recordId, bool keep)
{
    Window *field = Get(editor);
    if (!field)
        return;
    // Copied before the field is destroyed, because the owner is told of the text only afterwards.
    std::string typed = field->text;
    // The keyboard goes back to the records it came from.
    if (FocusWindow() == editor)
        Focus(hwnd);
    DestroyWindow(editor);
    NoticeLook(hwnd);
    // The text pointer is good only during the notification; an owner that needs the title later
    // has to copy it.
    CNREDITDATA edit = {sizeof(CNREDITDATA), hwnd, recordId, keep ? typed.c_str() : nullptr};
    // Comes last because the owner may set other records or close the window in response; nothing
    // here touches the container after it.
    NotifyOwner(hwnd, CN_ENDEDIT, &edit);
}

bool CloseEdit(HWND hwnd, ContainerState &container, bool keep)
{
    // Both fields are reset before the field window is touched. Moving the focus away can bring
    // EN_KILLFOCUS back to ContainerProc, which then no longer matches the editor and does not
    // close the edit twice.
    HWND editor = std::exchange(container.info.editor, 0);
    LONG index = std::exchange(container.info.editing, -1);
    if (index < 0 || !editor)
        return false;
    // While a field is open, editing is a valid index into records; SetContainerRecords keeps that
    // so when it replaces them.
    FinishEdit(hwnd, editor, container.info.records[index].id, keep);
    return true;
}

bool OpenEdit(HWND hwnd, ContainerState &container, ULONG recordId)
{
    // One title is edited at a time. An open field is closed with its text kept, so the owner
    // hears the end of that edit before the start of this one.
    if (container.info.editing >= 0)
        CloseEdit(hwnd, container, true);
    Window *window = Get(hwnd);
    // Looked up after the earlier edit is closed, since the owner may have answered that by
    // setting other records.
    LONG index = IndexOf(container, recordId);
    if (!window || index < 0)
        return false;
    // A copy, because the title is needed again for the entry field after the owner has run and
    // perhaps replaced the records.
    std::string title = container.info.records[index].title;
    CNREDITDATA edit = {sizeof(CNREDITDATA), hwnd, recordId, title.c_str()};
    // A nonzero answer from the owner forbids the edit. Without an owner there is no one to ask
    // and the edit goes on.
    if (window->owner &&
        Deliver(window->owner, WM_CONTROL, MPFROM2SHORT(window->id, CN_BEGINEDIT), &edit))
        return false;
    // The owner may have set other records meanwhile.
    ContainerState *now = ControlOf<ContainerState>(hwnd);
    // The window may be gone, which leaves no state, or the record may be gone or have moved, so
    // both are fetched again; the earlier container and index must not be used from here on.
    if (!now || (index = IndexOf(*now, recordId)) < 0)
        return false;
    HWND editor = CreateWindow({.parent = hwnd,
                                .className = WC_ENTRYFIELD,
                                .text = title.c_str(),
                                .style = WS_VISIBLE,
                                .owner = hwnd,
                                .id = kEditorId});
    if (!editor)
        return false;
    // Leaves room for the terminator in a buffer of CCHMAXPATH characters.
    Send(editor, EM_SETTEXTLIMIT, MPFROMSHORT(CCHMAXPATH - 1), 0);
    // Selects the whole title, so that typing replaces it.
    Send(editor, EM_SETSEL, MPFROM2SHORT(0, 0xFFFF), 0);
    // Stored before the focus moves: ContainerProc accepts EN_KILLFOCUS only from the window in
    // info.editor, and needs editing to know whose title was typed.
    now->info.editing = index;
    now->info.editor = editor;
    now->info.selection = index;
    Focus(editor);
    NoticeLook(hwnd);
    return true;
}

// The user selects a record and tells the owner what they want of it.
bool UserAsks(HWND hwndCnr, LONG index, bool byKey, USHORT code)
{
    ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    if (!container || !container->IsRecord(index))
        return false;
    // Selecting comes before the notification, so an owner that queries the container finds the
    // record it is told about selected.
    if (container->info.selection != index) {
        container->info.selection = index;
        NoticeLook(hwndCnr);
    }
    // The owner is given the record's identifier and not its index. The structure lives on the
    // stack and is valid only during the call.
    NOTIFYRECORDENTER notify = {hwndCnr, byKey ? ULONG(TRUE) : ULONG(FALSE),
                                container->info.records[index].id};
    NotifyOwner(hwndCnr, code, &notify);
    return true;
}

} // namespace

MRESULT ContainerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Does not return here: with its state in place, the container passes WM_CREATE on to
    // DefWindowProc below.
    if (msg == WM_CREATE)
        Get(hwnd)->control = std::make_unique<ContainerState>();
    ContainerState *container = ControlOf<ContainerState>(hwnd);
    if (!container)
        return DefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    // mp1 holds the record's identifier here, and for CM_CLOSEEDIT whether to keep what was typed.
    case CM_OPENEDIT:
        return MRFROMLONG(OpenEdit(hwnd, *container, LONGFROMMP(mp1)));
    case CM_CLOSEEDIT:
        return MRFROMLONG(CloseEdit(hwnd, *container, mp1 != 0));
    case WM_CONTROL:
        // A click elsewhere, or another window, takes the keyboard: what was typed is kept.
        if (SHORT1FROMMP(mp1) == kEditorId && SHORT2FROMMP(mp1) == EN_KILLFOCUS &&
            HWNDFROMMP(mp2) == container->info.editor)
            CloseEdit(hwnd, *container, true);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, mp1, mp2);
    }
}

bool host::SetContainerRecords(HWND hwndCnr, std::vector<ContainerRecord> records)
{
    ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    if (!container)
        return false;
    // A title being edited stays in its field while its record is there: the records are set
    // anew when another process changes the folder, which is no reason to lose the typing.
    ULONG edited =
        container->info.editing >= 0 ? container->info.records[container->info.editing].id : 0;
    // The identifier above and this handle are taken before the next line discards the old records
    // and resets the rest.
    HWND editor = container->info.editor;
    container->info = {std::move(records), -1, 0, -1, 0};
    if (editor) {
        LONG index = IndexOf(*container, edited);
        if (index >= 0) {
            // The same field now belongs to the record's new position: if record 7 was edited at
            // index 2 and comes back at index 0, editing and selection both become 0. Without an
            // edit the selection stays cleared.
            container->info.editing = container->info.selection = index;
            container->info.editor = editor;
        } else {
            FinishEdit(hwndCnr, editor, edited, false); // its object is gone
        }
    }
    NoticeLook(hwndCnr);
    return true;
}

std::optional<host::ContainerInfo> host::QueryContainer(HWND hwndCnr)
{
    const ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    // Copies all the records; QueryContainerPart copies only a range of them.
    return container ? std::optional<ContainerInfo>(container->info) : std::nullopt;
}

std::optional<host::ContainerPart> host::QueryContainerPart(HWND hwndCnr, std::size_t first,
                                                            std::size_t count)
{
    const ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    if (!container)
        return std::nullopt;
    const std::vector<ContainerRecord> &all = container->info.records;
    // Both values are cut to what exists, and subtracting avoids an overflow of first + count.
    // With 10 records, first 8 and count 5 give 2 records; first 12 becomes 10 and gives none.
    first = std::min(first, all.size());
    count = std::min(count, all.size() - first);
    auto from = all.begin() + static_cast<std::ptrdiff_t>(first);
    // The total and the indexes after the records refer to the whole container, not to the copied
    // range.
    return ContainerPart{{from, from + static_cast<std::ptrdiff_t>(count)},
                         all.size(),
                         container->info.selection,
                         container->info.top,
                         container->info.editing,
                         container->info.editor};
}

std::vector<std::pair<LONG, POINTL>> host::QueryPlacedRecords(HWND hwndCnr)
{
    std::vector<std::pair<LONG, POINTL>> placed;
    // Records without a place are left out, so each one is paired with its index among all the
    // records.
    if (const ContainerState *container = ControlOf<ContainerState>(hwndCnr))
        for (std::size_t i = 0; i < container->info.records.size(); ++i)
            if (const auto &place = container->info.records[i].place)
                placed.emplace_back(static_cast<LONG>(i), *place);
    return placed;
}

bool host::SetRecordInUse(HWND hwndCnr, ULONG recordId, bool inUse)
{
    ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    if (!container)
        return false;
    auto &records = container->info.records;
    auto record = std::find_if(records.begin(), records.end(),
                               [&](const ContainerRecord &r) { return r.id == recordId; });
    if (record == records.end())
        return false;
    // A display hears of it only when the value really changes.
    if (record->inUse != inUse) {
        record->inUse = inUse;
        NoticeLook(hwndCnr);
    }
    return true;
}

bool host::SelectRecord(HWND hwndCnr, LONG index)
{
    ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    // An index of -1 is allowed and clears the selection.
    if (!container || (index != -1 && !container->IsRecord(index)))
        return false;
    if (container->info.selection != index) {
        container->info.selection = index;
        NoticeLook(hwndCnr);
    }
    return true;
}

bool host::ScrollToRecord(HWND hwndCnr, LONG index)
{
    ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    // Index 0 is accepted without a record there, so an empty container can also be set to its
    // top.
    if (!container || (index != 0 && !container->IsRecord(index)))
        return false;
    if (container->info.top != index) {
        container->info.top = index;
        NoticeLook(hwndCnr);
    }
    return true;
}

bool host::EnterRecord(HWND hwndCnr, LONG index, bool byKey)
{
    return UserAsks(hwndCnr, index, byKey, CN_ENTER);
}

bool host::RecordMenu(HWND hwndCnr, LONG index, bool byKey)
{
    return UserAsks(hwndCnr, index, byKey, CN_CONTEXTMENU);
}

bool host::BackgroundMenu(HWND hwndCnr, bool byKey)
{
    // Clears the selection first, which also rejects a window that is not a container. The
    // identifier 0 below then tells the owner that the menu is for no record.
    if (!SelectRecord(hwndCnr, -1))
        return false;
    NOTIFYRECORDENTER notify = {hwndCnr, byKey ? ULONG(TRUE) : ULONG(FALSE), 0};
    NotifyOwner(hwndCnr, CN_CONTEXTMENU, &notify);
    return true;
}

bool host::ContainerKeyPressed(HWND hwndCnr, LONG vkey)
{
    ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    if (!container)
        return false;
    LONG selected = container->info.selection;
    // Without a selection the key is still reported, with 0 as the record's identifier.
    NOTIFYRECORDKEY notify = {
        hwndCnr, vkey, container->IsRecord(selected) ? container->info.records[selected].id : 0};
    NotifyOwner(hwndCnr, CN_CHARACTER, &notify);
    // True means that the owner was notified, not that it did something with the key.
    return true;
}

} // namespace win
