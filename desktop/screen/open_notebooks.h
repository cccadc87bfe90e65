// The settings notebooks open on the screen. Their pages change the live object as the user
// clicks; closing a notebook saves what the user changed in it over what the store holds by
// then, so that a change another process made meanwhile is kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session.h"

namespace desktop::screen {

class OpenNotebooks {
  public:
    // The notebook `frame` of the live object `obj` has opened (again: nothing new).
    void Track(WPObject *obj, HWND frame);
    bool IsOpenFor(WPObject *obj) const;
    // An object whose changes could not be saved: its title, and one line that says why.
    struct Unsaved {
        std::string title;
        std::string error;
    };
    // Saves the object of each notebook that has closed since; what could not be saved. Called
    // before the session releases idle objects.
    std::vector<Unsaved> SaveClosed(Session &session);

  private:
    struct Notebook {
        WPObject *obj = nullptr;
        HWND frame = 0;
        std::optional<ULONG> flagsAtOpen; // nothing for an object that is no WPTessik
    };
    std::vector<Notebook> notebooks_;
};

} // namespace desktop::screen
