#include "screen/open_notebooks.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "base/printable_text.h"
#include "desktop_changes.h"
#include "notebook_view.h"
#include "shell/shell_host.h"
#include "win/win.h"
#include "win/win_host.h"
#include "wptessik_access.h"

namespace desktop::screen {
namespace {

// How often a save that found the desktop busy is tried again.
constexpr long kRetryMs = 50;

const char *const kWaitingTitle = " (not saved yet: the desktop is busy)";

} // namespace

OpenNotebooks::OpenNotebooks()
    : timerFd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
}

OpenNotebooks::~OpenNotebooks()
{
    if (timerFd_ >= 0)
        close(timerFd_);
}

void OpenNotebooks::Track(WPObject *obj, HWND frame)
{
    if (std::none_of(notebooks_.begin(), notebooks_.end(),
                     [&](const Notebook &notebook) { return notebook.frame == frame; }))
        notebooks_.push_back({obj, frame, QueryFolderClose(obj), false, std::nullopt});
}

bool OpenNotebooks::IsOpenFor(WPObject *obj) const
{
    return std::any_of(notebooks_.begin(), notebooks_.end(), [&](const Notebook &notebook) {
        return notebook.obj == obj && WinIsWindow(0, notebook.frame);
    });
}

void OpenNotebooks::Drop(WPObject *obj)
{
    for (auto it = notebooks_.begin(); it != notebooks_.end();) {
        if (it->obj != obj) {
            ++it;
            continue;
        }
        HWND frame = it->frame;
        it = notebooks_.erase(it);
        // Destroyed, not closed: a close would wait to save what was ticked.
        if (WinIsWindow(0, frame))
            WinDestroyWindow(frame);
    }
}

bool OpenNotebooks::Changed(const Notebook &notebook) const
{
    auto now = QueryFolderClose(notebook.obj);
    return (now && notebook.flagsAtOpen && *now != *notebook.flagsAtOpen) ||
           shell::QueryTypedSettings(NotebookOf(notebook.frame)).Any();
}

bool OpenNotebooks::HoldClose(HWND frame)
{
    auto it = std::find_if(notebooks_.begin(), notebooks_.end(),
                           [&](const Notebook &notebook) { return notebook.frame == frame; });
    // Without a timer a busy desktop could never be tried again: the notebook closes, and
    // SaveClosed waits for the desktop as before. What was typed is in the notebook's fields,
    // which stay until it is checked.
    if (it == notebooks_.end() || !Changed(*it))
        return false;
    if (timerFd_ < 0 && !shell::QueryTypedSettings(NotebookOf(frame)).Any())
        return false;
    it->closing = true;
    return true;
}

// The program page's fields as a setup string, as the set command takes them.
std::string ProgramSetup(const shell::TypedSettings &typed)
{
    std::string setup;
    for (const auto &[key, value] :
         {std::pair{"EXENAME", &typed.program}, std::pair{"PARAMETERS", &typed.parameters},
          std::pair{"STARTUPDIR", &typed.startupDir}})
        if (*value)
            setup += std::string(key) + "=" + **value + ";";
    return setup;
}

// Why what was typed cannot be had, as the rename and set commands would say.
std::optional<Refusal> TypedRefusal(Session &session, WPObject *obj,
                                    const shell::TypedSettings &typed)
{
    shell::ObjectId id = shell::IdOf(obj);
    if (typed.title)
        if (auto refused = NameRefusal(session, *typed.title, id))
            return refused;
    std::string setup = ProgramSetup(typed);
    if (setup.empty())
        return std::nullopt;
    auto *self = reinterpret_cast<SOMObject *>(obj);
    return SetupRefusal(session, SOMObject_somGetClass(self), setup, id);
}

// Under the write lock: the object read again as the store holds it now, with the bits the user
// changed and what the user typed taken over it. An object deleted meanwhile is saved into no
// other.
OpenNotebooks::Attempt OpenNotebooks::Save(Session &session, Notebook &notebook, bool finally)
{
    WPObject *obj = notebook.obj;
    std::optional<ULONG> now = QueryFolderClose(obj);
    const ULONG changed = now && notebook.flagsAtOpen ? *now ^ *notebook.flagsAtOpen : 0;
    const shell::TypedSettings typed = shell::QueryTypedSettings(NotebookOf(notebook.frame));
    const std::string title = WPObject_wpQueryTitle(obj);
    const auto clock = std::chrono::steady_clock::now();
    const std::chrono::milliseconds patience = session.Options().wait;
    if (!notebook.giveUpAt)
        notebook.giveUpAt = clock + patience;
    // Only a session that ends waits here: the screen goes on answering meanwhile otherwise.
    auto wait = finally ? std::max(std::chrono::milliseconds(0),
                                   std::chrono::duration_cast<std::chrono::milliseconds>(
                                       *notebook.giveUpAt - clock))
                        : std::chrono::milliseconds(0);
    std::string error;
    bool busy = false;
    auto lock = session.LockForWriting(error, wait, &busy);
    if (!lock && busy && !finally && clock < *notebook.giveUpAt)
        return {true, std::nullopt};
    if (!lock && busy)
        error = WriteLock::BusyError(session.Options().directory, patience);
    const std::string cannot = "cannot save " + text::Quoted(title) + ": ";
    if (!lock)
        return {false, cannot + error};
    if (auto refused = TypedRefusal(session, obj, typed))
        return {false, cannot + refused->message, true};
    if (!shell::RereadObject(obj, &error))
        return {false, cannot + error};
    if (changed) {
        auto flags = QueryFolderClose(obj);
        if (!flags)
            return {false, cannot + "it is no longer an object of its class"};
        SetFolderClose(obj, (*flags & ~changed) | (*now & changed));
    }
    std::string setup = ProgramSetup(typed);
    std::string newTitle = typed.title.value_or(std::string());
    if (typed.title && !WPObject_wpSetTitle(obj, newTitle.data()))
        return {false, cannot + "the title " + text::Quoted(newTitle) + " was refused"};
    if (!setup.empty() && !WPObject_wpSetup(obj, setup.data()))
        return {false, cannot + "the object refused " + text::Quoted(setup)};
    if (!shell::SaveObject(obj, &error))
        return {false, cannot + error};
    return {};
}

OpenNotebooks::Saved OpenNotebooks::SaveClosed(Session &session, bool finally)
{
    std::uint64_t ticks = 0;
    if (timerFd_ >= 0)
        (void)!read(timerFd_, &ticks, sizeof ticks);
    Saved saved;
    bool pending = false;
    for (auto it = notebooks_.begin(); it != notebooks_.end();) {
        const bool open = WinIsWindow(0, it->frame);
        if (open && !it->closing) {
            ++it;
            continue;
        }
        // The session keeps the object live until it is told to release idle ones, which it
        // is right after: a notebook that closed without waiting for its save waits for the
        // desktop here, as long as --wait allows.
        if (Changed(*it)) {
            Attempt attempt = Save(session, *it, finally || !open);
            if (attempt.refused && open && !finally) {
                // The notebook stays with what was typed, for the user to put right.
                it->closing = false;
                it->giveUpAt.reset();
                saved.refused.push_back({it->frame, *attempt.error});
                ++it;
                continue;
            }
            if (attempt.busy) {
                auto info = win::host::QueryWindowInfo(it->frame);
                if (info && !info->text.ends_with(kWaitingTitle)) {
                    WinSetWindowText(it->frame, (info->text + kWaitingTitle).c_str());
                    saved.windowsChanged = true;
                }
                pending = true;
                ++it;
                continue;
            }
            if (attempt.error)
                saved.unsaved.push_back({WPObject_wpQueryTitle(it->obj), *attempt.error});
        }
        if (open) {
            WinDestroyWindow(it->frame);
            saved.windowsChanged = true;
        }
        it = notebooks_.erase(it);
    }
    RetryWhile(pending);
    return saved;
}

void OpenNotebooks::RetryWhile(bool pending)
{
    if (timerFd_ < 0)
        return;
    itimerspec every{};
    if (pending)
        every.it_interval.tv_nsec = every.it_value.tv_nsec = kRetryMs * 1000 * 1000;
    timerfd_settime(timerFd_, 0, &every, nullptr);
}

} // namespace desktop::screen
