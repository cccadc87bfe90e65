// The desktop on a screen: the desktop window with the folders, folder windows with their
// objects, and what the user does in them. A double-click (or Enter) on a folder opens its
// window; on an object it opens the object as the shell does, in its default view; the pop-up
// menu of an object offers Open > Settings and Open > Program. Running views close when their
// programs end; a settings notebook saves its object when it closes.
//
// The session knows nothing of the display: the window system tells the display driver what to
// show, and the driver's input reaches the folder frames as the container's notifications.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/open_notebooks.h"
#include "screen/program_ends.h"
#include "screen/remembered_places.h"
#include "screen/store_changes.h"
#include "session.h"

namespace desktop::screen {

// Menu items of an object's pop-up menu.
enum MenuCommand : USHORT { kOpenSettings = 1, kOpenProgram = 2 };

class ScreenSession {
  public:
    // One at a time: the folder frames' procedure finds it. The session's folder windows show
    // their contents from now on.
    explicit ScreenSession(Session &session);
    // Closes every window as the user would (notebooks save their objects) and releases every
    // object.
    ~ScreenSession();
    // Closes the notebooks, which save their objects; the titles of the objects whose changes
    // could not be saved since the session began.
    const std::vector<std::string> &CloseNotebooks();
    ScreenSession(const ScreenSession &) = delete;
    ScreenSession &operator=(const ScreenSession &) = delete;

    // Opens the desktop window, filled with the folders and the objects of "Desktop", and the
    // folder windows that were open when run last ended, stacked as they were then.
    bool OpenDesktop(std::string &error);
    // The user has not closed the desktop window.
    bool DesktopOpen() const;
    // A folder window, opened (or brought to the top) and filled afresh; its frame or 0. A window
    // made now opens where the folder's window was left.
    HWND OpenFolder(const std::string &folder);
    // As run ends: stores where the folder windows are and which are open, waiting for the write
    // lock as a command does; the folders whose places could not be stored (the reason is
    // reported).
    std::vector<std::string> StorePlaces();

    // Descriptors that become readable when a program of a running view ends or another process
    // writes to the desktop.
    std::vector<int> Descriptors() const;
    // After input, a program's end or a write: running views of ended programs close, closed
    // notebooks save their objects, objects without a view are released, and folder windows
    // whose contents changed show them. Whether a window changed, for the display to show.
    bool Settle();

    // What a folder frame hears from its container and its pop-up menu.
    void RecordEntered(HWND frame, ULONG recordId);
    void RecordMenu(HWND frame, ULONG recordId);
    void MenuPicked(HWND frame, USHORT command);
    // A folder frame is being destroyed: where it was is remembered.
    void FrameClosing(HWND frame);

  private:
    void OpenEntry(HWND frame, const FolderEntry &entry, std::optional<ULONG> view);
    std::optional<FolderEntry> EntryOf(HWND frame, ULONG recordId) const;
    void Report(const std::string &error);

    Session &session_;
    ProgramEnds programs_;
    std::unique_ptr<StoreChanges> storeChanges_; // none when the system cannot watch files
    OpenNotebooks notebooks_;
    RememberedPlaces places_;
    bool closedSince_ = false; // a folder window closed since its place was last stored
    struct AskedMenu {
        HWND frame = 0;
        FolderEntry entry;
    };
    std::optional<AskedMenu> menu_;
    std::vector<std::string> unsaved_;
};

} // namespace desktop::screen
