// The desktop's own windows: the desktop window, which shows the "Desktop" folder and always lies
// below every other window, and a folder window for each other folder that is open. Each is a
// frame titled with the folder's name whose client is a container. For a screen the containers
// hold the folders' contents as records.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/types.h"
#include "folder_contents.h"

namespace desktop {

class DesktopWindows {
  public:
    DesktopWindows() = default;
    DesktopWindows(const DesktopWindows &) = delete;
    DesktopWindows &operator=(const DesktopWindows &) = delete;
    ~DesktopWindows() { CloseAll(); }

    // The folder's window, made when it is not open, shown again when it was hidden, and made
    // active as a user who works in it makes it: a folder window comes to the top; the desktop
    // window stays at the bottom. 0 when the window cannot be made.
    HWND OpenFolder(const std::string &folder);
    // The folder shown in a window of the desktop's, if it is one.
    std::optional<std::string> FolderOf(HWND frame) const;
    bool IsOpen(const std::string &folder) const;
    // The folder's window, or 0 when it is not open.
    HWND Frame(const std::string &folder) const;

    // From now on every folder window that opens shows its folder's contents in `store`, for a
    // screen. Without a store (the one-shot commands) the containers stay empty.
    void ShowContents(DesktopStore *store) { contents_ = store; }
    // Lists the folder's contents again into its window, if it is open and contents are shown.
    void Refill(const std::string &folder);
    // Refills each open window whose folder's contents have changed since it was filled; the
    // others keep their selection. Whether any was refilled.
    bool RefillChanged();
    // Whether the object's icon shows it in use (its program runs), in every window that shows
    // it, now and when a window is filled again.
    void SetInUse(shell::ObjectId id, bool inUse);
    // Shows the folder's contents afresh in its window, if it is open, with the entry that stands
    // for the same object or folder as `thing` selected and scrolled into sight; its index, or
    // nothing when the window is not open or does not show it.
    std::optional<LONG> Select(const std::string &folder, const FolderEntry &thing);
    // What the record `recordId` of a desktop window's container stands for.
    std::optional<FolderEntry> EntryOf(HWND container, ULONG recordId) const;
    // Closes the folder's window, if it is open: the folder is gone.
    void Close(const std::string &folder);
    void CloseAll();

  private:
    void Show(const std::string &folder, std::vector<FolderEntry> entries);

    std::map<std::string, HWND> frames_;
    DesktopStore *contents_ = nullptr;
    std::map<std::string, std::vector<FolderEntry>> shown_; // record id n is entry n - 1
    std::set<shell::ObjectId> inUse_;
};

extern const char *const kDesktopFolder;

} // namespace desktop
