/*
 * Builds a dialog window and its controls from a template, the first item as the window and the
 * later ones as its children. The window's own class handles its creation; dialogProc takes over
 * before any control is made, so it is already in place for whatever they send their owner. The
 * window stays hidden until WM_INITDLG has returned, and only then is it shown, activated and
 * given its focus.
 */
#include "win/dialogs.h"

#include "win/activation.h"
#include "win/messages.h"
#include "win/window_tree.h"

namespace win {
namespace {

// A frame item's control data begins with the frame creation flags, least significant byte
// first; shorter data means no flags.
FRAMECDATA FrameDataOf(const modules::DialogItem &item)
{
    FRAMECDATA data = {sizeof(FRAMECDATA), 0, 0, 0};
    const std::vector<BYTE> &bytes = item.controlData;
    // Bytes 01 08 00 00 give the flags 0x00000801.
    if (bytes.size() >= 4)
        data.flCreateFlags = ULONG(bytes[0]) | ULONG(bytes[1]) << 8 | ULONG(bytes[2]) << 16 |
                             ULONG(bytes[3]) << 24;
    return data;
}

CreateArgs ArgsOf(const modules::DialogItem &item, HWND parent, HWND owner)
{
    return {.parent = parent,
            .className = item.windowClass,
            .text = item.text.c_str(),
            .style = item.style,
            .x = item.x,
            .y = item.y,
            .cx = item.cx,
            .cy = item.cy,
            .owner = owner,
            .insertBehind = HWND_BOTTOM, // controls stack in template order, the first on top
            .id = item.id};
}

} // namespace

HWND CreateDialog(HWND parent, HWND owner, PFNWP dialogProc, const modules::DialogTemplate &dialog,
                  PVOID createParams)
{
    if (!dialogProc || dialog.items.empty() || (owner != 0 && !Get(owner)))
        return 0;
    const modules::DialogItem &frameItem = dialog.items.front();
    CreateArgs frameArgs = ArgsOf(frameItem, parent, owner);
    frameArgs.insertBehind = HWND_TOP;
    frameArgs.style &= ~WS_VISIBLE; // shown once it is ready
    FRAMECDATA frameData = FrameDataOf(frameItem);
    if (frameItem.windowClass == WC_FRAME)
        frameArgs.ctlData = &frameData;
    HWND hwnd = CreateWindow(frameArgs);
    if (!hwnd)
        return 0;
    // The class handled WM_CREATE; from here on the dialog procedure receives the messages.
    Window *window = Get(hwnd);
    window->proc = dialogProc;
    window->dialog = true;

    HWND focus = 0;
    for (std::size_t i = 1; i < dialog.items.size(); ++i) {
        const modules::DialogItem &item = dialog.items[i];
        CreateArgs args = ArgsOf(item, hwnd, hwnd);
        // The pointer leads into the template's own bytes, so the template must stay alive during
        // the call.
        if (!item.controlData.empty())
            args.ctlData = const_cast<BYTE *>(item.controlData.data());
        HWND control = CreateWindow(args);
        if (!control) {
            DestroyWindow(hwnd);
            return 0;
        }
        // The index counts the window as item 0, so a focusItem of 0 or past the end leaves focus
        // at 0.
        if (i == dialog.focusItem)
            focus = control;
    }

    MRESULT focusChanged = Deliver(hwnd, WM_INITDLG, MPFROMHWND(focus), createParams);
    // The dialog procedure may have destroyed the dialog during WM_INITDLG, so the earlier pointer
    // may no longer be used.
    window = Get(hwnd);
    if (!window)
        return 0;
    if (frameItem.style & WS_VISIBLE) {
        window->style |= WS_VISIBLE;
        if (parent == HWND_DESKTOP) {
            Activate(hwnd);
            // A nonzero answer to WM_INITDLG means the procedure set the focus itself, which must
            // not be overridden.
            if (!focusChanged && focus)
                Focus(focus);
        }
    }
    return hwnd;
}

} // namespace win
