#include "session.h"

#include <algorithm>

#include "built_in_library.h"
#include "class_loading.h"
#include "win/win_host.h"

namespace desktop {

Session::Session(SessionOptions options, std::unique_ptr<DesktopStore> store)
    : options_(std::move(options)), store_(std::move(store))
{
}

std::unique_ptr<Session> Session::Open(const SessionOptions &options, std::string &error)
{
    // The desktop's thread is the window system's: it creates the windows and sends the messages.
    WinInitialize(0);
    // The shell's own classes are there from the start, as a shell's are.
    if (!somEnvironmentNew() || !WPObjectNewClass(0, 0) || !WPProgramNewClass(0, 0)) {
        error = "the object runtime cannot start";
        return nullptr;
    }
    auto store = DesktopStore::Open(options.directory, kBuiltInLibraryName, options.make, error);
    if (!store)
        return nullptr;
    RegisterClassFiles(store->Classes());
    return std::unique_ptr<Session>(new Session(options, std::move(store)));
}

Session::~Session()
{
    CloseEverything();
}

std::optional<WriteLock> Session::LockForWriting(std::string &error, bool wait)
{
    auto lock = WriteLock::Take(options_.directory,
                                wait ? options_.wait : std::chrono::milliseconds(0), error);
    // The first command that may write brings a desktop of an earlier layout up to date.
    if (lock && !store_->Upgrade(error))
        return std::nullopt;
    return lock;
}

void Session::BeginChanges()
{
    changes_ = store_->BeginChanges();
}

bool Session::CommitChanges(std::string &error)
{
    return store_->CommitChanges(std::move(changes_), error);
}

WPObject *Session::Object(const shell::ObjectRecord &record, std::string &error,
                          shell::SavedValues *stored)
{
    // A live object may be older than what the store holds now: it is read again whole.
    if (auto it = objects_.find(record.id); it != objects_.end())
        return shell::RereadObject(it->second.obj, &error) ? it->second.obj : nullptr;
    // Loaded first, so that a class that cannot be had is named with the reason.
    if (!LoadClass(record.className, error))
        return nullptr;
    WPObject *obj = stored ? shell::RestoreObject(record, std::move(*stored), &error)
                           : shell::RestoreObject(record.id, &error);
    if (obj)
        objects_[record.id].obj = obj;
    return obj;
}

WPObject *Session::Live(shell::ObjectId id) const
{
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.obj;
}

WPObject *Session::FreshObject(const shell::ObjectRecord &record, std::string &error)
{
    Release(record.id);
    return Object(record, error);
}

void Session::Adopt(WPObject *obj)
{
    objects_[shell::IdOf(obj)].obj = obj;
}

void Session::KeepWhileOpen(WPObject *obj, HWND view)
{
    objects_[shell::IdOf(obj)].views.push_back(view);
}

void Session::Release(shell::ObjectId id)
{
    if (auto it = objects_.find(id); it != objects_.end()) {
        shell::ReleaseObject(it->second.obj);
        objects_.erase(it);
    }
}

void Session::ReleaseIdleObjects()
{
    for (auto it = objects_.begin(); it != objects_.end();) {
        bool open = std::any_of(it->second.views.begin(), it->second.views.end(),
                                [](HWND view) { return WinIsWindow(0, view); });
        if (open) {
            ++it;
        } else {
            shell::ReleaseObject(it->second.obj);
            it = objects_.erase(it);
        }
    }
}

void Session::PressKey(LONG vkey)
{
    win::host::PressKey(vkey);
    heldKeys_.insert(vkey);
}

void Session::ReleaseKey(LONG vkey)
{
    win::host::ReleaseKey(vkey);
    heldKeys_.erase(vkey);
}

void Session::CloseEverything()
{
    for (auto &[id, live] : objects_)
        shell::ReleaseObject(live.obj);
    objects_.clear();
    windows_.CloseAll();
}

} // namespace desktop
