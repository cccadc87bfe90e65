/*
 * Keeps one frame window per open folder, together with the entries last put into its container,
 * both keyed by folder name. Contents flow from FolderContents through Show, which turns entries
 * into container records and then stores them, so that later calls can translate a record id back,
 * find an object's rows or tell whether anything changed. A stored handle may outlive its window,
 * so a folder counts as open only while WinIsWindow agrees. ShowContents has to be called before
 * OpenFolder for a new window to be filled at once.
 */
#include "desktop_windows.h"

#include "win/win.h"
#include "win/win_host.h"

namespace desktop {

const char *const kDesktopFolder = "Desktop";

namespace {

// Two entries for one object, or for one folder, whatever else changed about it.
bool SameThing(const FolderEntry &a, const FolderEntry &b)
{
    // Once either side has an object, both must have one with the same id, so an object never
    // matches a folder.
    if (a.object || b.object)
        return a.object && b.object && a.object->id == b.object->id;
    return a.folder == b.folder;
}

} // namespace

HWND DesktopWindows::OpenFolder(const std::string &folder)
{
    // The desktop window has to exist before any other folder's. The recursive call goes one level
    // deep, because for the desktop folder itself this condition is false at once; if it fails,
    // the requested folder is not opened either.
    if (folder != kDesktopFolder && !IsOpen(kDesktopFolder) && !OpenFolder(kDesktopFolder))
        return 0;
    // A handle whose window was destroyed counts as none, so a new window is made and replaces it
    // in the map.
    HWND frame = IsOpen(folder) ? frames_[folder] : 0;
    if (!frame) {
        ULONG flags = FCF_STANDARD;
        // The container shows on a screen; the class looks only at its class name.
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, folder.c_str(),
                                   WS_VISIBLE, 0, 0, nullptr);
        if (!frame)
            return 0;
        // Stored before Refill, which does nothing for a folder that IsOpen does not find.
        frames_[folder] = frame;
        Refill(folder);
    }
    // A window iconified or put away from outside shows again where it was.
    SWP place{};
    if (WinQueryWindowPos(frame, &place) && (place.fl & SWP_HIDE))
        WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_SHOW);
    if (folder == kDesktopFolder) {
        WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
        win::host::SetBottomWindow(frame);
    }
    WinSetActiveWindow(HWND_DESKTOP, frame);
    return frame;
}

std::optional<std::string> DesktopWindows::FolderOf(HWND frame) const
{
    // The map is keyed by folder, so a frame is found by walking it. A destroyed frame gives
    // nothing, even while its old handle is still stored.
    for (const auto &[folder, hwnd] : frames_)
        if (hwnd == frame && WinIsWindow(0, frame))
            return folder;
    return std::nullopt;
}

bool DesktopWindows::IsOpen(const std::string &folder) const
{
    auto it = frames_.find(folder);
    return it != frames_.end() && WinIsWindow(0, it->second);
}

void DesktopWindows::Refill(const std::string &folder)
{
    if (contents_ && IsOpen(folder))
        Show(folder, FolderContents(*contents_, folder));
}

bool DesktopWindows::RefillChanged()
{
    bool refilled = false;
    // Show changes shown_ but not frames_, so this loop's iterators stay valid. Entries are
    // compared field by field: a new title, icon or icon place counts as a change just as an added
    // or removed row does.
    for (const auto &[folder, frame] : frames_)
        if (contents_ && IsOpen(folder))
            if (auto entries = FolderContents(*contents_, folder); entries != shown_[folder]) {
                Show(folder, std::move(entries));
                refilled = true;
            }
    return refilled;
}

void DesktopWindows::Show(const std::string &folder, std::vector<FolderEntry> entries)
{
    // The folder must be in frames_, or at() throws; callers check IsOpen first.
    HWND container = WinWindowFromID(frames_.at(folder), FID_CLIENT);
    // What the user selected stays selected where it moved to, while it is still there.
    std::optional<FolderEntry> selected;
    // The container's selection is an index into the old rows, so it is translated through shown_
    // before the records are replaced. A negative index, or one past the end of that list, counts
    // as no selection.
    auto part = win::host::QueryContainerPart(container, 0, 0);
    const std::vector<FolderEntry> &before = shown_[folder];
    if (part && part->selection >= 0 && static_cast<std::size_t>(part->selection) < before.size())
        selected = before[part->selection];
    std::vector<win::host::ContainerRecord> records;
    records.reserve(entries.size());
    LONG selection = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::optional<POINTL> place;
        if (entries[i].place)
            place = POINTL{entries[i].place->x, entries[i].place->y};
        // Record ids start at 1. If a new row pushes the selected object from index 2 to index 3,
        // its record gets id 4 and the selection becomes 3.
        records.push_back({static_cast<ULONG>(i + 1), entries[i].title, entries[i].icon,
                           entries[i].object && inUse_.contains(entries[i].object->id), place});
        if (selected && SameThing(*selected, entries[i]))
            selection = static_cast<LONG>(i);
    }
    win::host::SetContainerRecords(container, std::move(records));
    // Selected only after the new records are in place, since the index counts rows of the new
    // list.
    if (selection >= 0)
        win::host::SelectRecord(container, selection);
    shown_[folder] = std::move(entries);
}

std::optional<LONG> DesktopWindows::Select(const std::string &folder, const FolderEntry &thing)
{
    if (!IsOpen(folder))
        return std::nullopt;
    // Refilled first, so that the index found below counts the rows the container holds now.
    // Without a store this changes nothing and the search runs over whatever was shown before.
    Refill(folder);
    const std::vector<FolderEntry> &entries = shown_[folder];
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (SameThing(entries[i], thing)) {
            HWND container = WinWindowFromID(frames_.at(folder), FID_CLIENT);
            auto index = static_cast<LONG>(i);
            win::host::SelectRecord(container, index);
            // The screen keeps the rows after it filling the window, so it is in sight.
            win::host::ScrollToRecord(container, index);
            return index;
        }
    return std::nullopt;
}

void DesktopWindows::SetInUse(shell::ObjectId id, bool inUse)
{
    // Stops when the set already agrees: a second call with true for id 7 inserts nothing and
    // returns here. The set is kept apart from the windows, so Show can mark objects in windows
    // filled later.
    if (inUse ? !inUse_.insert(id).second : !inUse_.erase(id))
        return;
    for (const auto &[folder, entries] : shown_)
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].object && entries[i].object->id == id)
                win::host::SetRecordInUse(WinWindowFromID(Frame(folder), FID_CLIENT),
                                          static_cast<ULONG>(i + 1), inUse);
}

std::optional<FolderEntry> DesktopWindows::EntryOf(HWND container, ULONG recordId) const
{
    for (const auto &[folder, frame] : frames_) {
        auto shown = shown_.find(folder);
        if (shown == shown_.end() || WinWindowFromID(frame, FID_CLIENT) != container)
            continue;
        // With three entries, id 3 gives entry 2, while ids 0 and 4 give nothing.
        if (recordId >= 1 && recordId <= shown->second.size())
            return shown->second[recordId - 1];
    }
    return std::nullopt;
}

HWND DesktopWindows::Frame(const std::string &folder) const
{
    return IsOpen(folder) ? frames_.at(folder) : 0;
}

void DesktopWindows::Close(const std::string &folder)
{
    // The window may be gone already; the stored handle and entries are dropped in either case.
    if (IsOpen(folder))
        WinDestroyWindow(frames_[folder]);
    frames_.erase(folder);
    shown_.erase(folder);
}

void DesktopWindows::CloseAll()
{
    for (const auto &[folder, frame] : frames_)
        if (WinIsWindow(0, frame))
            WinDestroyWindow(frame);
    // The in-use set and the store pointer are kept, so folders opened afterwards are filled and
    // marked as before.
    frames_.clear();
    shown_.clear();
}

} // namespace desktop
