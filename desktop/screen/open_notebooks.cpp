#include "screen/open_notebooks.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "base/printable_text.h"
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
    return now && notebook.flagsAtOpen && *now != *notebook.flagsAtOpen;
}

bool OpenNotebooks::HoldClose(HWND frame)
{
    auto it = std::find_if(notebooks_.begin(), notebooks_.end(),
                           [&](const Notebook &notebook) { return notebook.frame == frame; });
    // Without a timer a busy desktop could never be tried again: the notebook closes, and
    // SaveClosed waits for the desktop as before.
    if (it == notebooks_.end() || timerFd_ < 0 || !Changed(*it))
        return false;
    it->closing = true;
    return true;
}

// Under the write lock: the object read again as the store holds it now, with the bits the user
// changed taken from `now`. An object deleted meanwhile is saved into no other.
OpenNotebooks::Attempt OpenNotebooks::Save(Session &session, Notebook &notebook, ULONG now,
                                           bool finally)
{
    WPObject *obj = notebook.obj;
    const ULONG changed = now ^ *notebook.flagsAtOpen;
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
    if (!lock)
        return {false, "cannot save " + text::Quoted(title) + ": " + error};
    auto flags = shell::RereadObject(obj, &error) ? QueryFolderClose(obj) : std::nullopt;
    if (!flags)
        return {false, "cannot save " + text::Quoted(title) + ": " + error};
    SetFolderClose(obj, (*flags & ~changed) | (now & changed));
    if (!shell::SaveObject(obj, &error))
        return {false, "cannot save " + text::Quoted(title) + ": " + error};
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
            Attempt attempt = Save(session, *it, *QueryFolderClose(it->obj), finally || !open);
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
