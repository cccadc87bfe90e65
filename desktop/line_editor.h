// The interactive shell's line editing on a terminal, through libedit (BSD-licensed, as free to
// use as the rest of wpdesk), loaded when the shell starts (edit_library.h): Emacs keys, history kept in a file, Tab completion. Ctrl-C gives
// up the line being typed, Ctrl-Z suspends wpdesk and Ctrl-D on an empty
// line ends the input.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "completion.h"
#include "shell_history.h"

struct editline;
struct history;

namespace desktop {

class LineEditor {
  public:
    // Edits lines typed on the terminal `in`, echoed to `out`. Null with `error` set when
    // libedit cannot be loaded or the editor cannot be set up.
    static std::unique_ptr<LineEditor> Open(std::FILE *in, std::FILE *out, Completer completer,
                                            ShellHistory kept, std::string &error);
    ~LineEditor();
    LineEditor(const LineEditor &) = delete;
    LineEditor &operator=(const LineEditor &) = delete;

    enum class Read { kLine, kCancelled, kEnd };
    // The next line, without its newline, added to the history unless it is blank.
    Read ReadLine(std::string &line);

  private:
    LineEditor(std::FILE *out, Completer completer, ShellHistory kept);
    static unsigned char Complete(editline *el, int key);
    static unsigned char Cancel(editline *el, int key);
    static unsigned char Suspend(editline *el, int key);
    static LineEditor &Of(editline *el);
    void Remember(const std::string &line);

    std::FILE *out_;
    Completer completer_;
    ShellHistory history_;
    editline *el_ = nullptr;
    struct history *entries_ = nullptr; // "struct": libedit also names a function history
    bool cancelled_ = false;
    bool historyFailed_ = false;
};

} // namespace desktop
