// The settings notebooks open on the screen. Their pages change the live object as the user
// clicks, and keep what the user types in their fields; closing a notebook saves what the user
// changed in it over what the store holds by then, so that a change another process made
// meanwhile is kept. What was typed is checked as the rename and set commands check it: a
// notebook whose text is refused stays open with the text as typed, and says why.
//
// The event loop never waits for the desktop's write lock: a notebook closed while another
// process writes stays open, its title saying that it is not saved yet, and the save is tried
// again on a timer until it succeeds or --wait has passed.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "session.h"

namespace desktop::screen {

class OpenNotebooks {
  public:
    OpenNotebooks();
    ~OpenNotebooks();
    OpenNotebooks(const OpenNotebooks &) = delete;
    OpenNotebooks &operator=(const OpenNotebooks &) = delete;

    // The notebook `frame` of the live object `obj` has opened (again: nothing new).
    void Track(WPObject *obj, HWND frame);
    bool IsOpenFor(WPObject *obj) const;
    // The object is being deleted: its notebooks close, and nothing is saved into it.
    void Drop(WPObject *obj);
    // The user asks to close the notebook `frame`: whether it stays open until SaveClosed has
    // saved what was changed in it.
    bool HoldClose(HWND frame);
    // Readable when a save that found the desktop busy is to be tried again.
    int Descriptor() const { return timerFd_; }

    // An object whose changes could not be saved: its title, and one line that says why.
    struct Unsaved {
        std::string title;
        std::string error;
    };
    // A notebook that stays open because what was typed in it was refused, and why.
    struct Refused {
        HWND frame = 0;
        std::string error;
    };
    struct Saved {
        std::vector<Unsaved> unsaved;
        std::vector<Refused> refused;
        bool windowsChanged = false; // a notebook closed, or says that it waits
    };
    // Saves the object of each notebook that has closed or asked to close since, and closes it;
    // one that finds the desktop busy waits for a later call. With `finally` (the session ends)
    // each waits for the desktop as long as --wait allows, here and now. Called before the
    // session releases idle objects.
    Saved SaveClosed(Session &session, bool finally);

  private:
    struct Notebook {
        WPObject *obj = nullptr;
        HWND frame = 0;
        std::optional<ULONG> flagsAtOpen; // nothing for an object that is no WPTessik
        bool closing = false;             // the user closed it; it waits for its save
        std::optional<std::chrono::steady_clock::time_point> giveUpAt; // the desktop was busy
    };
    // A save tried: `busy` while another process holds the desktop and there is time left,
    // else what went wrong, if anything did.
    struct Attempt {
        bool busy = false;
        std::optional<std::string> error;
        bool refused = false; // the error says why what was typed cannot be had
    };
    static Attempt Save(Session &session, Notebook &notebook, bool finally);
    bool Changed(const Notebook &notebook) const;
    void RetryWhile(bool pending);

    std::vector<Notebook> notebooks_;
    int timerFd_ = -1;
};

} // namespace desktop::screen
