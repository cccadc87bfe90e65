/*
 * Shows an object's settings in a frame that holds a notebook and a hidden listener window, with
 * at most one view per object in a shared map. Opening records the view, lets the object add its
 * pages and then turns to the first one. The notebook reports the page change to its owner, the
 * listener, which has the page's dialog made. When the listener is destroyed, it drops both the
 * notebook's pages and the map entry.
 */
#include "shell/settings_view.h"

#include <map>
#include <string>

#include "shell/object_state.h"
#include "shell/settings_pages.h"
#include "win/activation.h"
#include "win/default_procedures.h"
#include "win/frame_window.h"
#include "win/messages.h"
#include "win/window_classes.h"
#include "win/window_tree.h"

namespace shell {
namespace {

constexpr const char *kSettingsViewClass = "WPSettingsView";

struct SettingsView {
    HWND frame = 0;
    HWND notebook = 0;
    HWND listener = 0;
};

std::map<WPObject *, SettingsView> &SettingsViews()
{
    static std::map<WPObject *, SettingsView> views;
    return views;
}

// The view's own window, hidden inside the frame. It owns the notebook, so it hears which page
// is shown and makes that page's dialog, and it goes when the frame goes.
MRESULT SettingsViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CONTROL:
        if (SHORT2FROMMP(mp1) == BKN_PAGESELECTED && mp2) {
            const auto *selected = static_cast<const PAGESELECTNOTIFY *>(mp2);
            ShowPage(selected->hwndBook, selected->ulPageIdNew);
        }
        return 0;
    case WM_DESTROY: {
        auto &views = SettingsViews();
        // The procedure knows its own window but not the object, which is the map's key, so the
        // entry is searched for by listener. The pages go first because the notebook handle is
        // read from the entry, and the loop stops at once because erase invalidates the iterator.
        for (auto it = views.begin(); it != views.end(); ++it)
            if (it->second.listener == hwnd) {
                ForgetPages(it->second.notebook);
                views.erase(it);
                break;
            }
        return 0;
    }
    default:
        return win::DefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

HWND OpenSettingsView(WPObject *obj)
{
    auto &views = SettingsViews();
    if (auto it = views.find(obj); it != views.end()) {
        win::Activate(it->second.frame);
        return it->second.frame;
    }
    ObjectState *state = StateOf(obj);
    static const bool registered = win::RegisterClass(kSettingsViewClass, SettingsViewProc, 0);
    if (!state || !registered)
        return 0;

    std::string title = state->title + " - Settings";
    HWND frame = win::CreateStdWindow(HWND_DESKTOP, WS_VISIBLE, FCF_STANDARD, nullptr,
                                      title.c_str(), 0, nullptr);
    if (!frame)
        return 0;
    // Created before the notebook, which needs it as owner to have its WM_CONTROL notifications
    // arrive in SettingsViewProc.
    HWND listener =
        win::CreateWindow({.parent = frame, .className = kSettingsViewClass, .owner = frame});
    HWND notebook = listener ? win::CreateWindow({.parent = frame,
                                                  .className = WC_NOTEBOOK,
                                                  .style = WS_VISIBLE,
                                                  .owner = listener,
                                                  .id = FID_CLIENT})
                             : 0;
    if (!notebook) {
        // The view is not in the map yet, so destroying the frame is all the cleanup needed.
        win::DestroyWindow(frame);
        return 0;
    }
    // Recorded before the pages are added: if a page closes the view meanwhile, WM_DESTROY finds
    // the entry to remove, and a second open for the same object finds this frame.
    views[obj] = {frame, notebook, listener};

    // Called on the object, so that a class library's pages follow the shell's.
    WPObject_wpAddSettingsPages(obj, notebook);
    if (!win::Get(notebook))
        return 0; // a page closed the view while it was being built
    ULONG first = LONGFROMMR(win::Send(notebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
    if (first)
        win::Send(notebook, BKM_TURNTOPAGE, MPFROMLONG(first), 0);
    // Turning to the page runs its dialog procedure, which may close the view, so the frame is
    // checked once more.
    return win::Get(frame) ? frame : 0;
}

void CloseSettingsView(WPObject *obj)
{
    auto &views = SettingsViews();
    if (auto it = views.find(obj); it != views.end())
        win::Send(it->second.frame, WM_CLOSE, 0, 0);
}

} // namespace shell
