// The desktop on a screen: the desktop window with the folders, folder windows with their
// objects, and what the user does in them. A double-click (or Enter) on a folder opens its
// window; on an object it opens the object as the shell does, in its default view; the pop-up
// menu of an object offers Open > Settings and Open > Program. While an object's program runs its
// icon shows it in use, in every folder window; its running view (hidden: the program shows
// windows of its own) closes when the program ends. A settings notebook saves its object when it
// closes. An object's menu also copies and deletes it, a folder's opens and deletes it, and the
// menu of a window's empty space makes a new program object or folder; every change is made as
// the commands make it, under the desktop's write lock, and a deletion is asked about first.
// What fails is said in a message box, and on standard error.
//
// The session knows nothing of the display: the window system tells the display driver what to
// show, and the driver's input reaches the folder frames as the container's notifications.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/open_notebooks.h"
#include "screen/program_ends.h"
#include "screen/record_drops.h"
#include "screen/remembered_places.h"
#include "screen/store_changes.h"
#include "session.h"
#include "win/win.h"

namespace desktop::screen {

// Menu items of the pop-up menus: an object's, a folder's, and that of a window's empty space.
enum MenuCommand : USHORT {
    kOpenSettings = 1,
    kOpenProgram = 2,
    kOpenFolder = 3,
    kCopy = 4,
    kDelete = 5,
    kNewProgram = 6,
    kNewFolder = 7,
    kRename = 8,
};

// The titles new things start with, until the user names them.
extern const char *const kNewProgramTitle;
extern const char *const kNewFolderTitle;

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

    // Descriptors that become readable when a program of a running view ends, another process
    // writes to the desktop, or a notebook's save that found the desktop busy is due again.
    std::vector<int> Descriptors() const;
    // After input, a program's end or a write: running views of ended programs close, closed
    // notebooks save their objects (those that find the desktop busy stay open, and try again
    // when their descriptor says), objects without a view are released, and folder windows
    // whose contents changed show them. Whether a window changed, for the display to show.
    bool Settle();

    // What a folder frame hears from its container and its pop-up menu.
    void RecordEntered(HWND frame, ULONG recordId);
    void RecordMenu(HWND frame, ULONG recordId);
    void BackgroundMenu(HWND frame);
    void MenuPicked(HWND frame, USHORT command);
    // A record's title is to be edited in place: whether it may be (an object's; a folder is
    // not renamed here). What was typed in it is checked and stored as `rename` does it; what
    // is refused is said in a message box (record_rename.cpp).
    bool TitleEditBegins(HWND frame, ULONG recordId) const;
    void TitleEdited(HWND frame, ULONG recordId, const std::string &title);
    // A record of the frame's container is dragged: what it stands for is remembered, as the
    // frame's contents may be filled afresh before it is dropped. Whether it may be dragged.
    bool DragBegins(HWND frame, const CNRDRAGINIT &init);
    // What a drop on the frame's container would do, as CN_DRAGOVER answers.
    MRESULT DragOver(HWND frame, const CNRDRAGINFO &info);
    // The drop on the frame's container is carried out: an object dropped into another folder
    // moves there as the move command moves it; an icon dropped in its own window stays where
    // it was put, which is kept in the profile; what fails is reported.
    void Dropped(HWND frame, const CNRDRAGINFO &info);
    // The Delete key on a record: the user is asked, in a message box, whether to delete it.
    void DeleteAsked(HWND frame, ULONG recordId);
    // The user asks to close the frame, or the class asks to close a folder while an object
    // opens: whether it stays open for now. A notebook whose changes are being saved stays until
    // they are; while an object opens, a close waits for the open, and the folder closes only
    // when the open succeeded.
    bool CloseAsked(HWND frame);
    // A folder frame is being destroyed: where it was is remembered.
    void FrameClosing(HWND frame);

  private:
    void OpenEntry(HWND frame, const FolderEntry &entry, std::optional<ULONG> view);
    std::optional<FolderEntry> EntryOf(HWND frame, ULONG recordId) const;
    // The error on standard error and, unless the session is ending, in a message box about the
    // window `about` (else the active window).
    void Report(HWND about, const std::string &error);
    bool SaveNotebooks(bool finally);
    struct Dragged {
        std::string from; // the folder whose window it is dragged out of
        FolderEntry entry;
        POINTL grab; // where in its cell the icon was grabbed
    };
    // What dropping the dragged entry on the frame's container does.
    std::optional<DropAction> DropOn(HWND frame, const CNRDRAGINFO &info) const;
    void MoveDropped(HWND frame, const shell::ObjectRecord &record, const std::string &folder);
    void PlaceDropped(HWND frame, const Dragged &dragged, const CNRDRAGINFO &info);
    // Carries out `change` as a command does: under the write lock (waited for only a moment:
    // the screen answers meanwhile) in one transaction. What fails is reported about `frame`;
    // whether it was made.
    bool Change(HWND frame, const std::function<std::optional<std::string>()> &change);
    void AskToDelete(HWND frame, const FolderEntry &entry);
    void Delete(HWND frame, const FolderEntry &entry);
    void Copy(HWND frame, const FolderEntry &entry);
    void MakeNew(HWND frame, USHORT command);
    // Shows the new object or folder selected in the window of `folder`; with `nameIt`, a new
    // object's title opens to be typed in place.
    void ShowMade(const std::string &folder, const FolderEntry &made, bool nameIt);
    // The view's program has ended: its object's icon shows it in use no longer, unless another
    // program of it still runs. Whether an icon changed.
    bool ProgramEnded(HWND view);

    Session &session_;
    ProgramEnds programs_;
    std::unique_ptr<StoreChanges> storeChanges_; // none when the system cannot watch files
    OpenNotebooks notebooks_;
    RememberedPlaces places_;
    bool closedSince_ = false; // a folder window closed since its place was last stored
    struct AskedMenu {
        HWND frame = 0;
        std::optional<FolderEntry> entry; // nothing: the menu of the window's empty space
        ULONG recordId = 0;
    };
    std::optional<AskedMenu> menu_;
    std::optional<Dragged> dragged_;
    std::vector<std::string> unsaved_;
    std::map<HWND, shell::ObjectId> running_; // the running views whose programs are watched
    bool opening_ = false;
    std::vector<HWND> heldCloses_;
    bool ending_ = false;
    std::vector<HWND> questions_; // the message boxes that ask about a deletion
};

} // namespace desktop::screen
