#include "screen/screen_session.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <utility>

#include "base/printable_text.h"
#include "icon_places.h"
#include "notebook_view.h"
#include "object_moving.h"
#include "opening.h"
#include "screen/folder_frames.h"
#include "shell/shell_host.h"
#include "win/win.h"
#include "win/win_host.h"
#include "wptessik_access.h"

namespace desktop::screen {
namespace {

// How long a drop waits for another process that is changing the desktop: the screen does not
// answer meanwhile.
constexpr std::chrono::milliseconds kDropPatience{1000};

} // namespace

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
    // The session ends: what cannot be saved is named on standard error, for no one reads the
    // screen any more.
    ending_ = true;
    // As the user closes them, so that each saves its object.
    for (HWND frame : win::host::QueryChildren(HWND_DESKTOP))
        if (NotebookOf(frame))
            WinSendMsg(frame, WM_CLOSE, 0, 0);
    SaveNotebooks(true);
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
            Report(0, "cannot open the window of the folder " + text::Quoted(folder));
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
    if (notebooks_.Descriptor() >= 0)
        fds.push_back(notebooks_.Descriptor());
    if (storeChanges_)
        for (int fd : storeChanges_->Descriptors())
            fds.push_back(fd);
    return fds;
}

bool ScreenSession::Settle()
{
    bool changed = false;
    for (HWND view : programs_.Ended()) {
        if (WinIsWindow(0, view))
            WinSendMsg(view, WM_CLOSE, 0, 0);
        changed = ProgramEnded(view) || changed;
    }
    changed = SaveNotebooks(false) || changed;
    session_.ReleaseIdleObjects();
    // Stored now only if nothing has to wait for it; else later, at the latest when run ends.
    std::string error;
    if (std::exchange(closedSince_, false))
        places_.Store(session_, false, error);
    if (storeChanges_ && storeChanges_->Changed())
        changed = session_.Windows().RefillChanged() || changed;
    return changed;
}

bool ScreenSession::SaveNotebooks(bool finally)
{
    OpenNotebooks::Saved saved = notebooks_.SaveClosed(session_, finally);
    for (const auto &[title, error] : saved.unsaved) {
        Report(0, error);
        unsaved_.push_back(title);
    }
    for (const auto &[frame, error] : saved.refused)
        Report(frame, error);
    // A message box tells of each unsaved one, and of each refusal.
    return saved.windowsChanged || !saved.unsaved.empty() || !saved.refused.empty();
}

bool ScreenSession::CloseAsked(HWND frame)
{
    if (opening_) {
        heldCloses_.push_back(frame);
        return true;
    }
    return notebooks_.HoldClose(frame);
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
    if (win::host::PopupMenu(frame, {{0, "Open", open}, {kRename, "Rename", {}}}))
        menu_ = AskedMenu{frame, *entry, recordId};
}

void ScreenSession::MenuPicked(HWND frame, USHORT command)
{
    if (!menu_ || menu_->frame != frame)
        return;
    FolderEntry entry = std::move(menu_->entry);
    ULONG recordId = menu_->recordId;
    menu_.reset();
    if (command == kRename)
        WinSendMsg(WinWindowFromID(frame, FID_CLIENT), CM_OPENEDIT, MPFROMLONG(recordId), 0);
    if (command == kOpenSettings || command == kOpenProgram)
        OpenEntry(frame, entry, command == kOpenSettings ? OPEN_SETTINGS : OPEN_RUNNING);
}

bool ScreenSession::DragBegins(HWND frame, const CNRDRAGINIT &init)
{
    auto from = session_.Windows().FolderOf(frame);
    auto entry = EntryOf(frame, init.ulRecordId);
    dragged_.reset();
    if (!from || !entry)
        return false;
    dragged_ = Dragged{*from, std::move(*entry), {init.x, init.y}};
    return true;
}

std::optional<DropAction> ScreenSession::DropOn(HWND frame, const CNRDRAGINFO &info) const
{
    auto into = session_.Windows().FolderOf(frame);
    if (!dragged_ || !into)
        return std::nullopt;
    std::optional<FolderEntry> onto;
    if (info.fOnRecord && !(onto = EntryOf(frame, info.ulRecordId)))
        return std::nullopt;
    return DropActionFor(dragged_->entry, dragged_->from, *into, onto);
}

MRESULT ScreenSession::DragOver(HWND frame, const CNRDRAGINFO &info)
{
    auto action = DropOn(frame, info);
    if (!action)
        return MRFROM2SHORT(DOR_NEVERDROP, 0);
    bool drops = action->kind == DropAction::Kind::Move || action->kind == DropAction::Kind::Place;
    return MRFROM2SHORT(drops ? DOR_DROP : DOR_NODROP, DO_MOVE);
}

void ScreenSession::Dropped(HWND frame, const CNRDRAGINFO &info)
{
    auto action = DropOn(frame, info);
    std::optional<Dragged> dragged = std::exchange(dragged_, std::nullopt);
    if (!action || !dragged)
        return;
    switch (action->kind) {
    case DropAction::Kind::Move:
        MoveDropped(frame, *dragged->entry.object, action->folder);
        break;
    case DropAction::Kind::Refuse:
        Report(frame, action->error);
        break;
    case DropAction::Kind::Place:
        PlaceDropped(frame, *dragged, info);
        break;
    case DropAction::Kind::Nothing:
        break;
    }
}

bool ScreenSession::ChangeStore(const std::string &what,
                                const std::function<bool(std::string &)> &change,
                                std::string &error)
{
    auto lock =
        session_.LockForWriting(error, std::min(session_.Options().wait, kDropPatience), nullptr);
    if (!lock) {
        error = what + ": " + error;
        return false;
    }
    session_.BeginChanges();
    bool changed = change(error);
    std::string commitError;
    if (!session_.CommitChanges(commitError) && changed) {
        error = what + ": " + commitError;
        return false;
    }
    return changed;
}

void ScreenSession::MoveDropped(HWND frame, const shell::ObjectRecord &record,
                                const std::string &folder)
{
    // A live copy keeps its views; an open notebook's ticks not yet saved stay in it, to be
    // saved when it closes.
    WPObject *live = session_.Live(record.id);
    auto ticked = live && notebooks_.IsOpenFor(live) ? QueryFolderClose(live) : std::nullopt;
    std::string error;
    bool moved = ChangeStore(
        "cannot move " + text::Quoted(record.title),
        [&](std::string &why) {
            if (!MoveObject(session_, record, folder, LiveViews::Keep, why))
                return false;
            // Where its icon was left in the folder it left is no place in another; a place that
            // cannot be forgotten only waits there unused.
            IconPlaces left = ReadIconPlaces(record.folder);
            std::string unused;
            if (left.objects.erase(record.id))
                WriteIconPlaces(record.folder, left, unused);
            return true;
        },
        error);
    if (WPObject *obj = session_.Live(record.id); obj && ticked)
        SetFolderClose(obj, *ticked);
    if (!moved) {
        Report(frame, error);
        return;
    }
    session_.Windows().RefillChanged();
}

void ScreenSession::PlaceDropped(HWND frame, const Dragged &dragged, const CNRDRAGINFO &info)
{
    // Where the icon's corner is with the pointer where it was grabbed, inside the window.
    IconPlace place{std::max<LONG>(0, info.x - dragged.grab.x),
                    std::max<LONG>(0, info.y - dragged.grab.y)};
    const FolderEntry &entry = dragged.entry;
    std::string error;
    bool placed = ChangeStore(
        "cannot keep where " + text::Quoted(entry.title) + " was put",
        [&](std::string &why) {
            // Read under the lock: the places another process kept meanwhile stay.
            IconPlaces places = ReadIconPlaces(dragged.from);
            if (entry.object)
                places.objects[entry.object->id] = place;
            else
                places.folders[entry.folder] = place;
            return WriteIconPlaces(dragged.from, places, why);
        },
        error);
    if (!placed) {
        Report(frame, error);
        return;
    }
    session_.Windows().RefillChanged();
}

bool ScreenSession::ProgramEnded(HWND view)
{
    auto ended = running_.find(view);
    if (ended == running_.end())
        return false;
    shell::ObjectId id = ended->second;
    running_.erase(ended);
    for (const auto &[other, object] : running_)
        if (object == id)
            return false;
    session_.Windows().SetInUse(id, false);
    return true;
}

void ScreenSession::OpenEntry(HWND frame, const FolderEntry &entry, std::optional<ULONG> view)
{
    if (!entry.object) {
        if (!OpenFolder(entry.folder))
            Report(frame, "cannot open the window of the folder " + text::Quoted(entry.folder));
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
        Report(frame, "cannot open " + text::Quoted(record.title) + ": " + error);
        return;
    }
    // The user works in the window the object is shown in: it is active, on top, as the open
    // begins (the desktop window stays at the bottom).
    auto folder = session_.Windows().FolderOf(frame);
    HWND container =
        folder ? WinWindowFromID(session_.Windows().OpenFolder(*folder), FID_CLIENT) : 0;
    ULONG opening = view ? *view : WPObject_wpQueryDefaultView(obj);
    opening_ = true;
    HWND opened = OpenObject(session_, obj, container, opening, std::nullopt);
    opening_ = false;
    std::vector<HWND> closes = std::move(heldCloses_);
    heldCloses_.clear();
    if (!opened) {
        std::string why = shell::TakeProgramStartError();
        Report(frame,
               text::Quoted(record.title) + " opened no view" + (why.empty() ? "" : ": " + why));
        return;
    }
    for (HWND folder : closes)
        WinSendMsg(folder, WM_CLOSE, 0, 0);
    session_.KeepWhileOpen(obj, opened);
    if (NotebookOf(opened)) {
        // Unheard, a notebook closes at once and is saved after.
        ListenToFrame(opened);
        notebooks_.Track(obj, opened);
    } else if (pid_t pid = shell::ProcessOfView(opened)) {
        if (!programs_.Watch(pid, opened)) {
            Report(frame, "cannot watch the program of " + text::Quoted(record.title) +
                              ": its icon does not show that it runs");
            return;
        }
        running_[opened] = record.id;
        session_.Windows().SetInUse(record.id, true);
    }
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
    Report(0, error);
    return places_.Unstored();
}

void ScreenSession::Report(HWND about, const std::string &error)
{
    std::cerr << "wpdesk: " << error << std::endl;
    if (ending_)
        return;
    auto shown = win::host::QueryWindowInfo(about);
    if (!shown || shown->parent != HWND_DESKTOP || !(shown->style & WS_VISIBLE))
        about = win::host::QueryActive();
    win::host::MessageBox(about, "wpdesk", error);
}

} // namespace desktop::screen
