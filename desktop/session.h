// A desktop open in this process: its store, its classes known to the class manager, its windows
// and the objects that are live. One-shot commands open one for their run; the interactive shell
// and the demo keep one open across commands, so that windows stay open between them.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop_store.h"
#include "desktop_windows.h"
#include "shell/shell_host.h"
#include "write_lock.h"

namespace desktop {

struct SessionOptions {
    std::filesystem::path directory;
    std::chrono::milliseconds wait{10000}; // for the write lock
    bool spy = false;                      // print each command's platform calls
    bool quiet = false;                    // leave out window lists and page drawings
    bool make = true;                      // make the desktop when there is none
};

class Session {
  public:
    static std::unique_ptr<Session> Open(const SessionOptions &options, std::string &error);
    // Releases every live object and closes every window.
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const SessionOptions &Options() const { return options_; }
    DesktopStore &Store() { return *store_; }
    DesktopWindows &Windows() { return windows_; }

    // The desktop's write lock, with the desktop brought to this wpdesk's layout under it. Without
    // `wait` only when it is free at once (for work that can be done later instead).
    std::optional<WriteLock> LockForWriting(std::string &error, bool wait = true);
    // A command's changes, made under the write lock, are one transaction (see
    // DesktopStore::BeginChanges), begun here and committed by CommitChanges: by the command once
    // what it tells the user depends on them being stored, else when it ends. Committing again
    // does nothing; false, with `error` saying why, when the changes could not be stored.
    void BeginChanges();
    bool CommitChanges(std::string &error);

    // The stored object, live: restored from the store, or, when a view of it is open already,
    // the live object read again whole from the store; null, with `error` saying why, when it
    // cannot be had (it was deleted since it was restored). With `stored`, the state of an object
    // not yet live as it was read with `record`, which is then not read again (and is taken:
    // moved into the object).
    WPObject *Object(const shell::ObjectRecord &record, std::string &error,
                     shell::SavedValues *stored = nullptr);
    // The object if it is live in this session, else null.
    WPObject *Live(shell::ObjectId id) const;
    // The stored object as the store holds it now, for a command that changes it under the write
    // lock: a live copy is released first (its views close, as they show what it held) and the
    // object is restored again, so that a change another process made since is kept.
    WPObject *FreshObject(const shell::ObjectRecord &record, std::string &error);
    // An object made live elsewhere (a new one) that the session is to release.
    void Adopt(WPObject *obj);
    // Keeps the object live while the window `view` is open.
    void KeepWhileOpen(WPObject *obj, HWND view);
    void Release(shell::ObjectId id);
    // Releases every object that has no view open any more.
    void ReleaseIdleObjects();
    // Every object released, every window closed.
    void CloseEverything();

    // Keys the user holds down, through the window system's input, until they are released.
    void PressKey(LONG vkey);
    void ReleaseKey(LONG vkey);
    const std::set<LONG> &HeldKeys() const { return heldKeys_; }

  private:
    Session(SessionOptions options, std::unique_ptr<DesktopStore> store);

    struct LiveObject {
        WPObject *obj = nullptr;
        std::vector<HWND> views;
    };

    SessionOptions options_;
    std::unique_ptr<DesktopStore> store_; // declared first: it goes last
    std::unique_ptr<db::Transaction> changes_;
    DesktopWindows windows_;
    std::map<shell::ObjectId, LiveObject> objects_;
    std::set<LONG> heldKeys_;
};

} // namespace desktop
