/*
 * Opening a running view starts the object's program first and then creates a frame to represent
 * it, recording frame, client, object and process id together in one list. Closing goes through
 * window messages: WM_CLOSE is sent to the frames, and the client's WM_DESTROY is what removes an
 * entry. The process is neither stopped nor waited for here.
 */
#include "shell/running_view.h"

#include <algorithm>
#include <vector>

#include "shell/program_process.h"
#include "shell/shell_host.h"
#include "win/default_procedures.h"
#include "win/frame_window.h"
#include "win/messages.h"
#include "win/win.h"
#include "win/window_classes.h"

namespace shell {
namespace {

constexpr const char *kRunningViewClass = "WPRunningProgram";

struct RunningView {
    HWND frame = 0;
    HWND client = 0;
    WPObject *obj = nullptr;
    pid_t pid = 0;
};

std::vector<RunningView> &RunningViews()
{
    static std::vector<RunningView> views;
    return views;
}

// The client of a running view; the view is forgotten when its frame goes.
MRESULT RunningViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_DESTROY)
        std::erase_if(RunningViews(), [&](const RunningView &view) { return view.client == hwnd; });
    return win::DefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

HWND OpenRunningView(WPProgram *obj)
{
    ObjectState *state = StateOf(obj);
    ProgramDetails *details = ProgramOf(obj);
    // Registered on the first call and the result kept, so after a failure later calls also return
    // 0, before any program is started.
    static const bool registered = win::RegisterClass(kRunningViewClass, RunningViewProc, 0);
    if (!state || !details || !registered)
        return 0;
    auto pid = StartProgram(*details);
    if (!pid)
        return 0;
    HWND client = 0;
    // The program shows windows of its own; the view is hidden, kept for the model alone.
    HWND frame = win::CreateStdWindow(HWND_DESKTOP, 0, FCF_TITLEBAR, kRunningViewClass,
                                      state->title.c_str(), 0, &client);
    if (frame)
        RunningViews().push_back({frame, client, obj, *pid});
    return frame;
}

void CloseRunningViews(WPObject *obj)
{
    // The handles are copied out first, because closing a frame can destroy its client, whose
    // WM_DESTROY erases from the vector and would invalidate a loop still walking it.
    std::vector<HWND> frames;
    for (const RunningView &view : RunningViews())
        if (view.obj == obj)
            frames.push_back(view.frame);
    for (HWND frame : frames)
        win::Send(frame, WM_CLOSE, 0, 0);
}

pid_t ProcessOfView(HWND hwndFrame)
{
    auto &views = RunningViews();
    auto it = std::find_if(views.begin(), views.end(),
                           [&](const RunningView &view) { return view.frame == hwndFrame; });
    return it == views.end() ? 0 : it->pid;
}

} // namespace shell
