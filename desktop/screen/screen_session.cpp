#include "screen/screen_session.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <utility>

#include "base/printable_text.h"
#include "desktop_changes.h"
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
const char *const kNewProgramTitle = "New program";
const char *const kNewFolderTitle = "New folder";

namespace {

// How long a change on the screen waits for another process's write lock, at most: commands
// hold it only briefly, and the screen does not answer meanwhile.
constexpr std::chrono::milliseconds kChangeWait{1000};

// The class a new program object is made of: the desktop's own program class when its library
// is registered, else the shell's.
std::string ProgramClass(Session &session)
{
    for (const ClassEntry &entry : session.Store().Classes())
        if (entry.name == "WPTessik")
            return entry.name;
    return "WPProgram";
}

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
    // A question left open answers no one any more.
    for (HWND box : questions_)
        if (WinIsWindow(0, box))
            WinDestroyWindow(box);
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
    if (!entry)
        return;
    std::vector<win::host::MenuItem> items;
    if (!entry->object) {
        items = {{kOpenFolder, "Open", {}}, {kDelete, "Delete", {}}};
    } else {
        std::vector<win::host::MenuItem> open{{kOpenSettings, "Settings", {}}};
        if (entry->icon == "program")
            open.push_back({kOpenProgram, "Program", {}});
        // What cannot be undone comes last.
        items = {{0, "Open", open},
                 {kRename, "Rename", {}},
                 {kCopy, "Copy", {}},
                 {kDelete, "Delete", {}}};
    }
    if (win::host::PopupMenu(frame, items))
        menu_ = AskedMenu{frame, *entry, recordId};
}

void ScreenSession::BackgroundMenu(HWND frame)
{
    if (!session_.Windows().FolderOf(frame))
        return;
    if (win::host::PopupMenu(frame,
                             {{kNewProgram, "New program", {}}, {kNewFolder, "New folder", {}}}))
        menu_ = AskedMenu{frame, std::nullopt};
}

void ScreenSession::MenuPicked(HWND frame, USHORT command)
{
    if (!menu_ || menu_->frame != frame)
        return;
    std::optional<FolderEntry> entry = std::move(menu_->entry);
    ULONG recordId = menu_->recordId;
    menu_.reset();
    if (!entry) {
        if (command == kNewProgram || command == kNewFolder)
            MakeNew(frame, command);
        return;
    }
    switch (command) {
    case kOpenSettings:
    case kOpenProgram:
        OpenEntry(frame, *entry, command == kOpenSettings ? OPEN_SETTINGS : OPEN_RUNNING);
        break;
    case kRename:
        WinSendMsg(WinWindowFromID(frame, FID_CLIENT), CM_OPENEDIT, MPFROMLONG(recordId), 0);
        break;
    case kOpenFolder:
        OpenEntry(frame, *entry, std::nullopt);
        break;
    case kCopy:
        Copy(frame, *entry);
        break;
    case kDelete:
        AskToDelete(frame, *entry);
        break;
    default:
        break;
    }
}

void ScreenSession::DeleteAsked(HWND frame, ULONG recordId)
{
    if (auto entry = EntryOf(frame, recordId))
        AskToDelete(frame, *entry);
}

bool ScreenSession::Change(HWND frame, const std::function<std::optional<std::string>()> &change)
{
    std::string error;
    bool busy = false;
    const auto wait = std::min(session_.Options().wait, kChangeWait);
    auto lock = session_.LockForWriting(error, wait, &busy);
    if (!lock) {
        Report(frame, busy ? WriteLock::BusyError(session_.Options().directory, wait) : error);
        return false;
    }
    session_.BeginChanges();
    std::optional<std::string> failed = change();
    // What was changed is kept even when a later step failed, as a command keeps it.
    if (!session_.CommitChanges(error) && !failed)
        failed = error;
    // Every window shows what the store holds now, without waiting to hear of it.
    session_.Windows().RefillChanged();
    if (failed)
        Report(frame, *failed);
    return !failed;
}

void ScreenSession::AskToDelete(HWND frame, const FolderEntry &entry)
{
    std::string question = entry.object ? "Delete " + text::Quoted(entry.title) +
                                              " and its settings? This cannot be undone."
                                        : "Delete the folder " + text::Quoted(entry.folder) + "?";
    // The answer comes when the user gives it; the session outlives the box (see the destructor).
    HWND box = win::host::MessageBox(frame, "Delete", question, MB_YESNO | MB_DEFBUTTON1,
                                     [this, frame, entry](ULONG answer) {
                                         if (answer == MBID_YES)
                                             Delete(frame, entry);
                                     });
    if (box)
        questions_.push_back(box);
    else
        Report(frame, "cannot ask whether to delete " + text::Quoted(entry.title));
}

void ScreenSession::Delete(HWND frame, const FolderEntry &entry)
{
    if (!entry.object) {
        Change(frame, [&] { return DeleteEmptyFolder(session_, entry.folder); });
        return;
    }
    Change(frame, [&]() -> std::optional<std::string> {
        // As the store holds it now: another process may have renamed or deleted it.
        auto record = shell::FindObject(entry.object->id);
        if (!record)
            return "cannot delete " + text::Quoted(entry.title) + ": it was deleted meanwhile";
        // Its notebook closes without saving into an object that is going.
        if (WPObject *live = session_.Live(record->id))
            notebooks_.Drop(live);
        return DeleteStoredObject(session_, *record);
    });
}

void ScreenSession::Copy(HWND frame, const FolderEntry &entry)
{
    if (!entry.object)
        return;
    std::optional<FolderEntry> made;
    Change(frame, [&]() -> std::optional<std::string> {
        auto record = shell::FindObject(entry.object->id);
        if (!record)
            return "cannot copy " + text::Quoted(entry.title) + ": it was deleted meanwhile";
        Refusal why;
        WPObject *copy =
            CopyStoredObject(session_, *record, FreeTitle(session_, record->title), why);
        if (!copy)
            return why.message;
        made = FolderEntry{WPObject_wpQueryTitle(copy), entry.icon,
                           shell::ObjectRecord{shell::IdOf(copy), record->className,
                                               WPObject_wpQueryTitle(copy), record->folder},
                           ""};
        return std::nullopt;
    });
    if (made)
        ShowMade(made->object->folder, *made, false);
}

void ScreenSession::MakeNew(HWND frame, USHORT command)
{
    auto folder = session_.Windows().FolderOf(frame);
    if (!folder)
        return;
    std::optional<std::pair<std::string, FolderEntry>> made; // the window that shows it, and it
    Change(frame, [&]() -> std::optional<std::string> {
        if (command == kNewFolder) {
            std::string name = FreeTitle(session_, kNewFolderTitle);
            if (auto refused = MakeFolder(session_, name))
                return refused->message;
            // Folders lie on the desktop.
            made = {kDesktopFolder, FolderEntry{name, "folder", std::nullopt, name}};
            return std::nullopt;
        }
        std::string className = ProgramClass(session_);
        Refusal why;
        WPObject *obj = CreateStoredObject(session_, className,
                                           FreeTitle(session_, kNewProgramTitle), *folder, "", why);
        if (!obj)
            return why.message;
        std::string title = WPObject_wpQueryTitle(obj);
        made = {*folder,
                FolderEntry{title, "program",
                            shell::ObjectRecord{shell::IdOf(obj), className, title, *folder}, ""}};
        return std::nullopt;
    });
    if (made)
        ShowMade(made->first, made->second, true);
}

void ScreenSession::ShowMade(const std::string &folder, const FolderEntry &made, bool nameIt)
{
    auto index = session_.Windows().Select(folder, made);
    if (!index)
        return;
    HWND frame = session_.Windows().Frame(folder);
    // The user goes on in the window that shows it.
    if (folder != kDesktopFolder)
        WinSetActiveWindow(HWND_DESKTOP, frame);
    // A new object's title is ready to be typed over (a folder's name stays: folders are not
    // renamed).
    if (nameIt && made.object)
        WinSendMsg(WinWindowFromID(frame, FID_CLIENT), CM_OPENEDIT,
                   MPFROMLONG(static_cast<ULONG>(*index + 1)), 0);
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

void ScreenSession::MoveDropped(HWND frame, const shell::ObjectRecord &record,
                                const std::string &folder)
{
    // A live copy keeps its views; an open notebook's ticks not yet saved stay in it, to be
    // saved when it closes.
    WPObject *live = session_.Live(record.id);
    auto ticked = live && notebooks_.IsOpenFor(live) ? QueryFolderClose(live) : std::nullopt;
    Change(frame, [&]() -> std::optional<std::string> {
        std::string why;
        if (!MoveObject(session_, record, folder, LiveViews::Keep, why))
            return "cannot move " + text::Quoted(record.title) + ": " + why;
        // Where its icon was left in the folder it left is no place in another; a place that
        // cannot be forgotten only waits there unused.
        IconPlaces left = ReadIconPlaces(record.folder);
        std::string unused;
        if (left.objects.erase(record.id))
            WriteIconPlaces(record.folder, left, unused);
        return std::nullopt;
    });
    if (WPObject *obj = session_.Live(record.id); obj && ticked)
        SetFolderClose(obj, *ticked);
}

void ScreenSession::PlaceDropped(HWND frame, const Dragged &dragged, const CNRDRAGINFO &info)
{
    // Where the icon's corner is with the pointer where it was grabbed, inside the window.
    IconPlace place{std::max<LONG>(0, info.x - dragged.grab.x),
                    std::max<LONG>(0, info.y - dragged.grab.y)};
    const FolderEntry &entry = dragged.entry;
    Change(frame, [&]() -> std::optional<std::string> {
        // Read under the lock: the places another process kept meanwhile stay.
        IconPlaces places = ReadIconPlaces(dragged.from);
        if (entry.object)
            places.objects[entry.object->id] = place;
        else
            places.folders[entry.folder] = place;
        std::string why;
        if (!WriteIconPlaces(dragged.from, places, why))
            return "cannot keep where " + text::Quoted(entry.title) + " was put: " + why;
        return std::nullopt;
    });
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
