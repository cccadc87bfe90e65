#include "screen/open_notebooks.h"

#include <algorithm>

#include "base/printable_text.h"
#include "win/win.h"
#include "wptessik_access.h"

namespace desktop::screen {
namespace {

// The stored object as the store holds it now, released when it goes.
class StoredCopy {
  public:
    StoredCopy(shell::ObjectId id, std::string &error) : obj_(shell::RestoreObject(id, &error)) {}
    ~StoredCopy()
    {
        if (obj_)
            shell::ReleaseObject(obj_);
    }
    StoredCopy(const StoredCopy &) = delete;
    StoredCopy &operator=(const StoredCopy &) = delete;
    WPObject *get() const { return obj_; }

  private:
    WPObject *obj_;
};

// Under the write lock: the stored flags, with the bits the user changed taken from `now`.
std::optional<std::string> SaveChange(Session &session, shell::ObjectId id,
                                      const std::string &title, ULONG changed, ULONG now)
{
    std::string error;
    auto lock = session.LockForWriting(error);
    if (!lock)
        return "cannot save " + text::Quoted(title) + ": " + error;
    StoredCopy stored(id, error);
    auto flags = stored.get() ? QueryFolderClose(stored.get()) : std::nullopt;
    if (!flags)
        return "cannot save " + text::Quoted(title) + ": " + error;
    SetFolderClose(stored.get(), (*flags & ~changed) | (now & changed));
    if (!shell::SaveObject(stored.get(), &error))
        return "cannot save " + text::Quoted(title) + ": " + error;
    return std::nullopt;
}

} // namespace

void OpenNotebooks::Track(WPObject *obj, shell::ObjectId id, HWND frame)
{
    if (std::none_of(notebooks_.begin(), notebooks_.end(),
                     [&](const Notebook &notebook) { return notebook.frame == frame; }))
        notebooks_.push_back({obj, id, frame, QueryFolderClose(obj)});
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
        if (now && it->flagsAtOpen && *now != *it->flagsAtOpen) {
            std::string title = WPObject_wpQueryTitle(it->obj);
            if (auto error = SaveChange(session, it->id, title, *now ^ *it->flagsAtOpen, *now))
                errors.push_back({title, *error});
        }
        it = notebooks_.erase(it);
    }
    return errors;
}

void RefreshFlags(WPObject *obj, shell::ObjectId id)
{
    std::string error;
    StoredCopy stored(id, error);
    if (auto flags = stored.get() ? QueryFolderClose(stored.get()) : std::nullopt)
        SetFolderClose(obj, *flags);
}

} // namespace desktop::screen
