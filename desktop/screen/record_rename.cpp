// Renaming an object in place: its title edited over its icon, checked and stored as the rename
// command does it, under the desktop's write lock with the object read again first, so that
// nothing another process changed in it is lost.
#include "base/printable_text.h"
#include "desktop_changes.h"
#include "screen/screen_session.h"
#include "shell/shell_host.h"
#include "win/win.h"

namespace desktop::screen {

bool ScreenSession::TitleEditBegins(HWND frame, ULONG recordId) const
{
    // A folder is named by its window and its place in the desktop, not renamed here.
    auto entry = EntryOf(frame, recordId);
    return entry && entry->object;
}

void ScreenSession::TitleEdited(HWND frame, ULONG recordId, const std::string &title)
{
    auto entry = EntryOf(frame, recordId);
    if (!entry || !entry->object || title == entry->object->title)
        return;
    const shell::ObjectRecord &record = *entry->object;
    Change(frame, [&]() -> std::optional<std::string> {
        const std::string cannot = "cannot rename " + text::Quoted(record.title) + ": ";
        if (auto refused = NameRefusal(session_, title, record.id))
            return cannot + refused->message;
        std::string error;
        WPObject *obj = session_.Object(record, error);
        std::string renamed = title;
        if (!obj || !WPObject_wpSetTitle(obj, renamed.data()) || !shell::SaveObject(obj, &error))
            return cannot + (error.empty() ? "the object refused the title" : error);
        return std::nullopt;
    });
}

} // namespace desktop::screen
