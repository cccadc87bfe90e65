// A record's title edited in place: F2 opens its entry field, Enter keeps what was typed and
// Escape drops it, and a click anywhere but in the field keeps it, as the container's own
// messages do it.
#include "screen/screen_impl.h"

namespace screen {
namespace {

// The container whose title the entry field edits, or 0.
HWND EditedContainer(HWND field)
{
    auto info = win::host::QueryWindowInfo(field);
    if (!info || info->className != WC_ENTRYFIELD)
        return 0;
    auto container = win::host::QueryContainerPart(info->parent, 0, 0);
    return container && container->editor == field ? info->parent : 0;
}

} // namespace

void Screen::Impl::EditRecord(HWND container, LONG index)
{
    auto record = win::host::QueryContainerPart(container, static_cast<std::size_t>(index), 1);
    if (!record || record->records.empty())
        return;
    ShowRecord(container, index);
    WinSendMsg(container, CM_OPENEDIT, MPFROMLONG(record->records[0].id), 0);
}

bool Screen::Impl::RecordEditKey(HWND field, LONG vkey)
{
    HWND container = EditedContainer(field);
    if (!container || !(IsEnter(vkey) || vkey == VK_ESC))
        return false;
    WinSendMsg(container, CM_CLOSEEDIT, MPFROMLONG(vkey != VK_ESC), 0);
    return true;
}

void Screen::Impl::KeepRecordEditUnless(HWND pressed)
{
    HWND focus = win::host::QueryFocusWindow();
    if (HWND container = EditedContainer(focus); container && pressed != focus)
        WinSendMsg(container, CM_CLOSEEDIT, MPFROMLONG(TRUE), 0);
}

} // namespace screen
