// libedit, loaded when the interactive shell starts on a terminal rather than with wpdesk: no
// other command pays for it, and a shell without it reads plain lines. Its functions are reached
// through this table, declared as its header declares them.
#pragma once

#include <histedit.h>

#include <string>

namespace desktop {

struct EditLibrary {
    decltype(&el_init) init;
    decltype(&el_end) end;
    decltype(&el_set) set;
    decltype(&el_wset) wset;
    decltype(&el_get) get;
    decltype(&el_gets) gets;
    decltype(&el_line) line;
    decltype(&el_cursor) cursor;
    decltype(&el_insertstr) insertstr;
    decltype(&el_deletestr) deletestr;
    decltype(&el_push) push;
    decltype(&history_init) historyInit;
    decltype(&history_end) historyEnd;
    decltype(&::history) history;
};

// The library's functions, loaded the first time they are asked for; null, with `error` saying
// why, when the library or one of them cannot be had.
const EditLibrary *LoadEditLibrary(std::string &error);

} // namespace desktop
