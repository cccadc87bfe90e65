#include "screen/open_notebooks.h"

#include <algorithm>

#include "base/printable_text.h"
#include "win/win.h"
#include "wptessik_access.h"

namespace desktop::screen {
namespace {

// Under the write lock: the object read again as the store holds it now, with the bits the user
// changed taken from `now`. An object deleted meanwhile is saved into no other.
std::optional<std::string> SaveChange(Session &session, WPObject *obj, ULONG changed, ULONG now)
{
    const std::string title = WPObject_wpQueryTitle(obj);
    std::string error;
    auto lock = session.LockForWriting(error);
    if (!lock)
        return "cannot save " + text::Quoted(title) + ": " + error;
    auto flags = shell::RereadObject(obj, &error) ? QueryFolderClose(obj) : std::nullopt;
    if (!flags)
        return "cannot save " + text::Quoted(title) + ": " + error;
    SetFolderClose(obj, (*flags & ~changed) | (now & changed));
    if (!shell::SaveObject(obj, &error))
        return "cannot save " + text::Quoted(title) + ": " + error;
    return std::nullopt;
}

} // namespace

void OpenNotebooks::Track(WPObject *obj, HWND frame)
{
    if (std::none_of(notebooks_.begin(), notebooks_.end(),
                     [&](const Notebook &notebook) { return notebook.frame == frame; }))
        notebooks_.push_back({obj, frame, QueryFolderClose(obj)});
}

bool OpenNotebooks::IsOpenFor(WPObject *obj) const
{
    return std::any_of(notebooks_.begin(), notebooks_.end(), [&](const Notebook &notebook) {
        return notebook.obj == obj && WinIsWindow(0, notebook.frame);
    });
}

std::vector<OpenNotebooks::Unsaved> OpenNotebooks::SaveClosed(Session &session)
{
    std::vector<Unsaved> errors;
    for (auto it = notebooks_.begin(); it != notebooks_.end();) {
        if (WinIsWindow(0, it->frame)) {
            ++it;
            continue;
        }
        // The session keeps the object live until it is told to release idle ones.
        auto now = QueryFolderClose(it->obj);
        if (now && it->flagsAtOpen && *now != *it->flagsAtOpen)
            if (auto error = SaveChange(session, it->obj, *now ^ *it->flagsAtOpen, *now))
                errors.push_back({WPObject_wpQueryTitle(it->obj), *error});
        it = notebooks_.erase(it);
    }
    return errors;
}

} // namespace desktop::screen
