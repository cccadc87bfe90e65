#include "screen/screen_session.h"

#include <iostream>
#include <utility>

#include "base/printable_text.h"
#include "notebook_view.h"
#include "opening.h"
#include "screen/folder_frames.h"
#include "shell/shell_host.h"
#include "win/win.h"
#include "win/win_host.h"
#include "wptessik_access.h"

namespace desktop::screen {

ScreenSession::ScreenSession(Session &session)
    : session_(session), storeChanges_(StoreChanges::Watch(session.Store())),
      places_(session.Store().Folders())
{
    session_.Windows().ShowContents(&session_.Store());
    SetFrameListener(this);
}

ScreenSession::~ScreenSession()
{
    CloseNotebooks();
    SetFrameListener(nullptr);
    session_.CloseEverything();
    session_.Windows().ShowContents(nullptr);
}

const std::vector<std::string> &ScreenSession::CloseNotebooks()
{
    // As the user closes them, so that each saves its object.
    for (HWND frame : win::host::QueryChildren(HWND_DESKTOP))
        if (NotebookOf(frame))
            WinSendMsg(frame, WM_CLOSE, 0, 0);
    Settle();
    return unsaved_;
}

bool ScreenSession::OpenDesktop(std::string &error)
{
    if (!OpenFolder(kDesktopFolder)) {
        error = "cannot open the desktop window";
        return false;
    }
    for (const std::string &folder : places_.OpenWhenLastEnded())
        if (session_.Store().HasFolder(folder) && !OpenFolder(folder))
            Report("cannot open the window of the folder " + text::Quoted(folder));
    return true;
}

bool ScreenSession::DesktopOpen() const
{
    return session_.Windows().IsOpen(kDesktopFolder);
}

HWND ScreenSession::OpenFolder(const std::string &folder)
{
    bool wasOpen = session_.Windows().IsOpen(folder);
    HWND frame = session_.Windows().OpenFolder(folder);
    if (!frame)
        return 0;
    // A window made afresh is filled as it is made; one open already shows what it showed then.
    if (wasOpen)
        session_.Windows().Refill(folder);
    else if (auto place = places_.Of(folder); place && folder != kDesktopFolder)
        WinSetWindowPos(frame, 0, place->x, place->y, place->cx, place->cy, SWP_MOVE | SWP_SIZE);
    // The desktop window is made with the first folder window, if it was not open.
    for (const std::string &name : {folder, std::string(kDesktopFolder)})
        if (session_.Windows().IsOpen(name))
            ListenToFrame(session_.Windows().Frame(name));
    return frame;
}

std::vector<int> ScreenSession::Descriptors() const
{
    std::vector<int> fds = programs_.Descriptors();
    if (storeChanges_)
        for (int fd : storeChanges_->Descriptors())
            fds.push_back(fd);
    return fds;
}

bool ScreenSession::Settle()
{
    bool changed = false;
    for (HWND frame : programs_.Ended())
        if (WinIsWindow(0, frame)) {
            WinSendMsg(frame, WM_CLOSE, 0, 0);
            changed = true;
        }
    for (const auto &[title, error] : notebooks_.SaveClosed(session_)) {
        Report(error);
        unsaved_.push_back(title);
    }
    session_.ReleaseIdleObjects();
    // Stored now only if nothing has to wait for it; else later, at the latest when run ends.
    std::string error;
    if (std::exchange(closedSince_, false))
        places_.Store(session_, false, error);
    if (storeChanges_ && storeChanges_->Changed())
        changed = session_.Windows().RefillChanged() || changed;
    return changed;
}

std::optional<FolderEntry> ScreenSession::EntryOf(HWND frame, ULONG recordId) const
{
    return session_.Windows().EntryOf(WinWindowFromID(frame, FID_CLIENT), recordId);
}

void ScreenSession::RecordEntered(HWND frame, ULONG recordId)
{
    if (auto entry = EntryOf(frame, recordId))
        OpenEntry(frame, *entry, std::nullopt);
}

void ScreenSession::RecordMenu(HWND frame, ULONG recordId)
{
    auto entry = EntryOf(frame, recordId);
    if (!entry || !entry->object)
        return;
    std::vector<win::host::MenuItem> open{{kOpenSettings, "Settings", {}}};
    if (entry->icon == "program")
        open.push_back({kOpenProgram, "Program", {}});
    if (win::host::PopupMenu(frame, {{0, "Open", open}}))
        menu_ = AskedMenu{frame, *entry};
}

void ScreenSession::MenuPicked(HWND frame, USHORT command)
{
    if (!menu_ || menu_->frame != frame)
        return;
    FolderEntry entry = std::move(menu_->entry);
    menu_.reset();
    if (command == kOpenSettings || command == kOpenProgram)
        OpenEntry(frame, entry, command == kOpenSettings ? OPEN_SETTINGS : OPEN_RUNNING);
}

void ScreenSession::OpenEntry(HWND frame, const FolderEntry &entry, std::optional<ULONG> view)
{
    if (!entry.object) {
        if (!OpenFolder(entry.folder))
            Report("cannot open the window of the folder " + text::Quoted(entry.folder));
        return;
    }
    const shell::ObjectRecord &record = *entry.object;
    std::string error;
    // Another process may have changed a live object since it was restored: the session reads
    // it again whole. The ticks of its open notebook stay, to be saved when it closes.
    WPObject *live = session_.Live(record.id);
    auto ticked = live && notebooks_.IsOpenFor(live) ? QueryFolderClose(live) : std::nullopt;
    WPObject *obj = session_.Object(record, error);
    if (obj && ticked)
        SetFolderClose(obj, *ticked);
    if (!obj) {
        Report("cannot open " + text::Quoted(record.title) + ": " + error);
        return;
    }
    // The user works in the window the object is shown in: it is active, on top, as the open
    // begins (the desktop window stays at the bottom).
    auto folder = session_.Windows().FolderOf(frame);
    HWND container =
        folder ? WinWindowFromID(session_.Windows().OpenFolder(*folder), FID_CLIENT) : 0;
    ULONG opening = view ? *view : WPObject_wpQueryDefaultView(obj);
    HWND opened = OpenObject(session_, obj, container, opening, std::nullopt);
    if (!opened) {
        std::string why = shell::TakeProgramStartError();
        Report(text::Quoted(record.title) + " opened no view" + (why.empty() ? "" : ": " + why));
        return;
    }
    session_.KeepWhileOpen(obj, opened);
    if (NotebookOf(opened))
        notebooks_.Track(obj, opened);
    else if (pid_t pid = shell::ProcessOfView(opened); pid && !programs_.Watch(pid, opened))
        Report("cannot watch the program of " + text::Quoted(record.title) +
               "; its window stays until it is closed");
}

void ScreenSession::FrameClosing(HWND frame)
{
    auto folder = session_.Windows().FolderOf(frame);
    SWP swp;
    if (!folder || *folder == kDesktopFolder || !WinQueryWindowPos(frame, &swp) || swp.cx < 1 ||
        swp.cy < 1)
        return;
    places_.Closed(*folder, {swp.x, swp.y, swp.cx, swp.cy});
    closedSince_ = true;
}

std::vector<std::string> ScreenSession::StorePlaces()
{
    std::vector<std::pair<std::string, FolderPlace>> open;
    for (HWND frame : win::host::QueryChildren(HWND_DESKTOP)) {
        auto folder = session_.Windows().FolderOf(frame);
        SWP swp;
        if (folder && *folder != kDesktopFolder && WinQueryWindowPos(frame, &swp) && swp.cx > 0 &&
            swp.cy > 0)
            open.emplace_back(*folder, FolderPlace{swp.x, swp.y, swp.cx, swp.cy});
    }
    places_.EndWithOpen(open);
    std::string error;
    if (places_.Store(session_, true, error))
        return {};
    Report(error);
    return places_.Unstored();
}

void ScreenSession::Report(const std::string &error)
{
    std::cerr << "wpdesk: " << error << std::endl;
}

} // namespace desktop::screen
