#include "line_editor.h"

#include <algorithm>
#include <clocale>
#include <csignal>

#include "edit_library.h"
#include "shell_words.h"

namespace desktop {
namespace {

// The library's functions, once an editor was opened with them.
const EditLibrary &Edit()
{
    std::string unused;
    return *LoadEditLibrary(unused);
}

const char *Prompt(EditLine *)
{
    return "wpdesk> ";
}

// Characters, not bytes: libedit counts what it deletes and moves over in characters.
int Characters(std::string_view text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The completed word as it is typed, in the quotes it was begun in; `whole` closes them.
std::string Typed(const std::string &word, char quote, bool whole)
{
    std::string typed = (quote ? std::string(1, quote) : "") + EscapedWord(word, quote);
    if (whole)
        typed += (quote ? std::string(1, quote) : "") + " ";
    return typed;
}

} // namespace

LineEditor::LineEditor(std::FILE *out, Completer completer, ShellHistory kept)
    : out_(out), completer_(std::move(completer)), history_(std::move(kept))
{
}

std::unique_ptr<LineEditor> LineEditor::Open(std::FILE *in, std::FILE *out, Completer completer,
                                             ShellHistory kept, std::string &error)
{
    std::string why;
    if (!LoadEditLibrary(why)) {
        error = "lines are read without editing: " + why;
        return nullptr;
    }
    const EditLibrary &edit = Edit();
    // Letters beyond ASCII are typed in the terminal's character set.
    std::setlocale(LC_CTYPE, "");
    std::unique_ptr<LineEditor> editor(new LineEditor(out, std::move(completer), std::move(kept)));
    editor->el_ = edit.init("wpdesk", in, out, stderr);
    editor->entries_ = edit.historyInit();
    if (!editor->el_ || !editor->entries_) {
        error = "cannot set up line editing on the terminal";
        return nullptr;
    }
    EditLine *el = editor->el_;
    HistEvent event;
    edit.history(editor->entries_, &event, H_SETSIZE, static_cast<int>(ShellHistory::kKept));
    edit.history(editor->entries_, &event, H_SETUNIQUE, 1);
    std::string problem;
    for (const std::string &line : editor->history_.Load(problem))
        edit.history(editor->entries_, &event, H_ENTER, line.c_str());
    if (!problem.empty())
        std::fprintf(stderr, "wpdesk: %s\n", problem.c_str());

    edit.set(el, EL_CLIENTDATA, editor.get());
    edit.set(el, EL_EDITOR, "emacs");
    edit.set(el, EL_PROMPT, Prompt);
    edit.set(el, EL_HIST, edit.history, editor->entries_);
    edit.set(el, EL_SIGNAL, 1); // the terminal is put back when a signal stops or ends wpdesk
    // Ctrl-C reaches the editor as a key while a line is typed, and gives the line up; while a
    // command runs it interrupts wpdesk as usual. Ctrl-Z still suspends. The functions are
    // added through the wide interface: the narrow one keeps copies of their names it never
    // frees.
    edit.set(el, EL_SETTY, "-d", "-isig", nullptr);
    edit.wset(el, EL_ADDFN, L"wpdesk-cancel", L"Give up the line", Cancel);
    edit.set(el, EL_BIND, "^C", "wpdesk-cancel", nullptr);
    edit.wset(el, EL_ADDFN, L"wpdesk-suspend", L"Suspend wpdesk", Suspend);
    edit.set(el, EL_BIND, "^Z", "wpdesk-suspend", nullptr);
    edit.wset(el, EL_ADDFN, L"wpdesk-complete", L"Complete the word", Complete);
    edit.set(el, EL_BIND, "^I", "wpdesk-complete", nullptr);
    return editor;
}

LineEditor::~LineEditor()
{
    if (el_)
        Edit().end(el_);
    if (entries_)
        Edit().historyEnd(entries_);
}

LineEditor &LineEditor::Of(EditLine *el)
{
    void *self = nullptr;
    Edit().get(el, EL_CLIENTDATA, &self);
    return *static_cast<LineEditor *>(self);
}

LineEditor::Read LineEditor::ReadLine(std::string &line)
{
    cancelled_ = false;
    int count = 0;
    const char *text = Edit().gets(el_, &count);
    if (!text || count <= 0)
        return Read::kEnd;
    line.assign(text, static_cast<std::size_t>(count));
    if (line.ends_with('\n'))
        line.pop_back();
    if (cancelled_)
        return Read::kCancelled;
    Remember(line);
    return Read::kLine;
}

void LineEditor::Remember(const std::string &line)
{
    if (line.find_first_not_of(" \t") == std::string::npos)
        return;
    HistEvent event;
    Edit().history(entries_, &event, H_ENTER, line.c_str());
    std::string error;
    if (!history_.Append(line, error) && !historyFailed_) {
        historyFailed_ = true; // told once
        std::fprintf(stderr, "wpdesk: %s\n", error.c_str());
    }
}

unsigned char LineEditor::Cancel(EditLine *el, int)
{
    Of(el).cancelled_ = true;
    const LineInfo *info = Edit().line(el);
    Edit().cursor(el, Characters(std::string_view(info->cursor, info->lastchar)));
    Edit().insertstr(el, "^C");
    Edit().push(el, "\n"); // ends the line as Enter does
    return CC_REFRESH;
}

unsigned char LineEditor::Suspend(EditLine *, int)
{
    // The editor's own handler gives the terminal back first and takes it again on return.
    raise(SIGTSTP);
    return CC_REDISPLAY;
}

unsigned char LineEditor::Complete(EditLine *el, int)
{
    LineEditor &self = Of(el);
    const LineInfo *info = Edit().line(el);
    std::string before(info->buffer, info->cursor);
    LineWords read = ReadWords(before);
    if (read.comment || read.openEscape)
        return CC_ERROR;
    std::vector<std::string> candidates =
        self.completer_.Candidates(read.words, read.inWord ? read.last : "");
    if (candidates.empty())
        return CC_ERROR;
    std::string common = CommonPrefix(candidates);
    bool whole = candidates.size() == 1;
    if (whole || common.size() > read.last.size()) {
        std::size_t start = read.inWord ? read.lastStart : before.size();
        Edit().deletestr(el, Characters(std::string_view(before).substr(start)));
        Edit().insertstr(el, Typed(common, read.openQuote, whole).c_str());
        return CC_REFRESH;
    }
    std::string list;
    for (const std::string &candidate : candidates)
        list += (list.empty() ? "\n" : "  ") + candidate;
    list += "\n";
    std::fputs(list.c_str(), self.out_);
    return CC_REDISPLAY;
}

} // namespace desktop
