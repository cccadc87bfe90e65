// The container class: the client of a folder window, holding a record (icon and title) for each
// object in the folder, at most one of them selected. What the user does with a record is told to
// the container's owner, which knows what the record stands for.
#include <algorithm>
#include <utility>

#include "win/default_procedures.h"
#include "win/driver_notices.h"
#include "win/messages.h"
#include "win/system_procedures.h"
#include "win/win_host.h"
#include "win/window_tree.h"

namespace win {
namespace {

struct ContainerState : ControlState {
    host::ContainerInfo info;

    bool IsRecord(LONG index) const
    {
        return index >= 0 && index < static_cast<LONG>(info.records.size());
    }
};

// The user selects a record and tells the owner what they want of it.
bool UserAsks(HWND hwndCnr, LONG index, bool byKey, USHORT code)
{
    ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    if (!container || !container->IsRecord(index))
        return false;
    if (container->info.selection != index) {
        container->info.selection = index;
        NoticeLook(hwndCnr);
    }
    NOTIFYRECORDENTER notify = {hwndCnr, byKey ? ULONG(TRUE) : ULONG(FALSE),
                                container->info.records[index].id};
    NotifyOwner(hwndCnr, code, &notify);
    return true;
}

} // namespace

MRESULT ContainerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        Get(hwnd)->control = std::make_unique<ContainerState>();
    return DefWindowProc(hwnd, msg, mp1, mp2);
}

bool host::SetContainerRecords(HWND hwndCnr, std::vector<ContainerRecord> records)
{
    ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    if (!container)
        return false;
    container->info = {std::move(records), -1, 0};
    NoticeLook(hwndCnr);
    return true;
}

std::optional<host::ContainerInfo> host::QueryContainer(HWND hwndCnr)
{
    const ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    return container ? std::optional<ContainerInfo>(container->info) : std::nullopt;
}

std::optional<host::ContainerPart> host::QueryContainerPart(HWND hwndCnr, std::size_t first,
                                                            std::size_t count)
{
    const ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    if (!container)
        return std::nullopt;
    const std::vector<ContainerRecord> &all = container->info.records;
    first = std::min(first, all.size());
    count = std::min(count, all.size() - first);
    auto from = all.begin() + static_cast<std::ptrdiff_t>(first);
    return ContainerPart{{from, from + static_cast<std::ptrdiff_t>(count)},
                         all.size(),
                         container->info.selection,
                         container->info.top};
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
    if (record->inUse != inUse) {
        record->inUse = inUse;
        NoticeLook(hwndCnr);
    }
    return true;
}

bool host::SelectRecord(HWND hwndCnr, LONG index)
{
    ContainerState *container = ControlOf<ContainerState>(hwndCnr);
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
    NOTIFYRECORDKEY notify = {
        hwndCnr, vkey, container->IsRecord(selected) ? container->info.records[selected].id : 0};
    NotifyOwner(hwndCnr, CN_CHARACTER, &notify);
    return true;
}

} // namespace win
