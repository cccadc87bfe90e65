// Dragging a container's records: the container tells its owner that the user begins a drag, and
// the owner of the container under the pointer what is dragged over it and dropped there. The
// owners know what the records stand for; the container only names them.
#include "win/container_state.h"
#include "win/messages.h"
#include "win/win_host.h"

namespace win {
namespace {

const host::ContainerRecord *RecordOf(HWND hwndCnr, LONG index)
{
    const ContainerState *container = ControlOf<ContainerState>(hwndCnr);
    return container && container->IsRecord(index) ? &container->info.records[index] : nullptr;
}

// The notification about `drag`; nothing when a container or record it names is not there.
std::optional<CNRDRAGINFO> InfoOf(const host::RecordDrag &drag)
{
    const host::ContainerRecord *dragged = RecordOf(drag.source, drag.sourceIndex);
    if (!dragged || !ControlOf<ContainerState>(drag.target))
        return std::nullopt;
    const host::ContainerRecord *under = nullptr;
    if (drag.targetIndex != -1 && !(under = RecordOf(drag.target, drag.targetIndex)))
        return std::nullopt;
    return CNRDRAGINFO{
        drag.target,           drag.source, dragged->id, under ? ULONG(TRUE) : ULONG(FALSE),
        under ? under->id : 0, drag.at.x,   drag.at.y};
}

} // namespace

bool host::BeginRecordDrag(HWND hwndCnr, LONG index, POINTL at)
{
    const ContainerRecord *record = RecordOf(hwndCnr, index);
    if (!record)
        return false;
    CNRDRAGINIT init = {hwndCnr, record->id, at.x, at.y};
    return !LONGFROMMR(NotifyOwner(hwndCnr, CN_INITDRAG, &init));
}

MRESULT host::DragOverRecord(const RecordDrag &drag)
{
    std::optional<CNRDRAGINFO> info = InfoOf(drag);
    if (!info)
        return MRFROM2SHORT(DOR_NEVERDROP, 0);
    return NotifyOwner(drag.target, CN_DRAGOVER, &*info);
}

bool host::DropRecord(const RecordDrag &drag)
{
    std::optional<CNRDRAGINFO> info = InfoOf(drag);
    if (!info)
        return false;
    NotifyOwner(drag.target, CN_DROP, &*info);
    return true;
}

} // namespace win
