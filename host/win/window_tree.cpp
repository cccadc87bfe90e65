/*
 * Keeps the process's windows in one map from handle to record, each record listing its children
 * as handles in z-order. Creation links the record into the map and its parent's list before any
 * message goes out, and destruction unlinks it after the last one. Messages run window procedures
 * that can change the tree, so code that goes on after one holds a shared pointer or looks the
 * handle up again. Lookups, z-order moves and relations all work on these same two structures.
 */
#include "win/window_tree.h"

#include <algorithm>
#include <unordered_map>

#include "win/activation.h"
#include "win/anchor_blocks.h"
#include "win/driver_notices.h"
#include "win/messages.h"
#include "win/window_classes.h"

namespace win {
namespace {

struct Tree {
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    HWND nextHandle = 0x00010001;
};

Tree &TheTree()
{
    // Built on first use with the desktop already in it, so its class must be known by then.
    static Tree tree = [] {
        Tree t;
        auto desktop = std::make_shared<Window>();
        desktop->hwnd = HWND_DESKTOP;
        desktop->className = kDesktopClass;
        desktop->proc = FindClass(kDesktopClass)->proc;
        desktop->style = WS_VISIBLE;
        t.windows.emplace(HWND_DESKTOP, std::move(desktop));
        return t;
    }();
    return tree;
}

// Where a window goes among its siblings, or -1 when insertBehind names no other sibling.
long InsertionIndex(const std::vector<HWND> &siblings, HWND insertBehind)
{
    if (insertBehind == HWND_TOP)
        return 0;
    if (insertBehind == HWND_BOTTOM)
        return static_cast<long>(siblings.size());
    auto it = std::find(siblings.begin(), siblings.end(), insertBehind);
    // Behind B in {A, B, C} gives 1 + 1 = 2, the slot just before C.
    return it == siblings.end() ? -1 : static_cast<long>(it - siblings.begin()) + 1;
}

void Unlink(std::vector<HWND> &siblings, HWND hwnd)
{
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
}

// The sibling below is looked up first, since an unlinked window has no neighbours. The caller
// must hold the record: erasing the map entry may drop the last other reference, and the handle is
// still read afterwards.
void Detach(Window &window)
{
    HWND below = Related(window.hwnd, QW_NEXT);
    if (Window *parent = Get(window.parent))
        Unlink(parent->children, window.hwnd);
    TheTree().windows.erase(window.hwnd);
    WindowGone(window.hwnd, below);
}

} // namespace

std::shared_ptr<Window> Find(HWND hwnd)
{
    auto &windows = TheTree().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second;
}

Window *Get(HWND hwnd)
{
    auto &windows = TheTree().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}

HWND CreateWindow(const CreateArgs &args)
{
    Window *parent = Get(args.parent);
    const WindowClass *windowClass = FindClass(args.className);
    if (!parent || parent->destroying || !windowClass)
        return 0;
    if (args.owner != 0 && !Get(args.owner))
        return 0;
    // Worked out before anything is made, so a bad sibling leaves the tree unchanged.
    long index = InsertionIndex(parent->children, args.insertBehind);
    if (index < 0)
        return 0;

    Tree &tree = TheTree();
    auto window = std::make_shared<Window>();
    HWND hwnd = tree.nextHandle++;
    window->hwnd = hwnd;
    window->parent = args.parent;
    window->owner = args.owner;
    window->className = windowClass->name;
    window->proc = windowClass->proc;
    window->style = args.style;
    window->id = static_cast<USHORT>(args.id);
    window->text = args.text ? args.text : "";
    window->x = args.x;
    window->y = args.y;
    window->cx = args.cx;
    window->cy = args.cy;
    window->hab = CurrentAnchorBlock();
    window->words.assign(windowClass->cbWindowData, 0);
    parent->children.insert(parent->children.begin() + index, hwnd);
    tree.windows.emplace(hwnd, window);

    CREATESTRUCT create = {args.presParams, args.ctlData,  args.id,    args.insertBehind,
                           args.owner,      args.cy,       args.cx,    args.y,
                           args.x,          args.style,    args.text,  window->className.c_str(),
                           args.parent};
    MRESULT refused = Deliver(hwnd, WM_CREATE, args.ctlData, &create);
    // The local pointer outlives destruction, so only the handle tells whether the window still
    // exists.
    if (!Get(hwnd))
        return 0; // its procedure destroyed it
    // Full destruction also takes along the children the procedure made before it refused.
    if (refused) {
        DestroyWindow(hwnd);
        return 0;
    }
    NoticeCreated(hwnd);
    // The style comes from the record, so a change made during WM_CREATE counts.
    if (args.parent == HWND_DESKTOP && (window->style & WS_VISIBLE))
        Activate(hwnd);
    return hwnd;
}

bool DestroyWindow(HWND hwnd)
{
    std::shared_ptr<Window> window = Find(hwnd);
    if (!window || hwnd == HWND_DESKTOP)
        return false;
    if (window->destroying)
        return true; // already on its way, further up the stack
    // Set before WM_DESTROY goes out: a nested call returns at once, and CreateWindow refuses new
    // children under this window.
    window->destroying = true;
    Deliver(hwnd, WM_DESTROY, 0, 0);
    // Iterates over a copy because each destroyed child removes itself from the real list.
    for (HWND child : std::vector<HWND>(window->children))
        DestroyWindow(child);
    NoticeDestroyed(hwnd);
    Detach(*window);
    return true;
}

bool SetZOrder(HWND hwnd, HWND insertBehind)
{
    Window *window = Get(hwnd);
    Window *parent = window ? Get(window->parent) : nullptr;
    if (!parent || insertBehind == hwnd)
        return false;
    std::vector<HWND> &siblings = parent->children;
    // Checked while hwnd is still linked, so a failure leaves the order intact.
    if (InsertionIndex(siblings, insertBehind) < 0)
        return false;
    long from = std::find(siblings.begin(), siblings.end(), hwnd) - siblings.begin();
    Unlink(siblings, hwnd);
    // Recomputed because the removal shifts the slots: moving A behind C in {A, B, C} gives 2 in
    // {B, C}, not 3. Equal positions before and after mean nothing moved, and no notice is sent.
    long to = InsertionIndex(siblings, insertBehind);
    siblings.insert(siblings.begin() + to, hwnd);
    if (to != from)
        NoticeZOrder(window->parent);
    return true;
}

HWND Related(HWND hwnd, LONG cmd)
{
    Window *window = Get(hwnd);
    if (!window)
        return 0;
    switch (cmd) {
    case QW_PARENT:
        return window->parent;
    case QW_OWNER:
        // An owner may be destroyed before the window it owns, so a stale handle is reported as
        // none.
        return Get(window->owner) ? window->owner : 0;
    case QW_TOP:
        return window->children.empty() ? 0 : window->children.front();
    case QW_BOTTOM:
        return window->children.empty() ? 0 : window->children.back();
    case QW_NEXT:
    case QW_PREV: {
        Window *parent = Get(window->parent);
        if (!parent)
            return 0;
        const std::vector<HWND> &siblings = parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), hwnd);
        if (it == siblings.end())
            return 0;
        if (cmd == QW_NEXT)
            return it + 1 == siblings.end() ? 0 : *(it + 1);
        return it == siblings.begin() ? 0 : *(it - 1);
    }
    default:
        return 0;
    }
}

// Searches direct children only; where ids repeat, the topmost child wins.
HWND ChildFromId(HWND parent, USHORT id)
{
    Window *window = Get(parent);
    if (!window)
        return 0;
    for (HWND child : window->children) {
        Window *candidate = Get(child);
        if (candidate && candidate->id == id)
            return child;
    }
    return 0;
}

HWND TopLevelOf(HWND hwnd)
{
    Window *window = Get(hwnd);
    if (!window || hwnd == HWND_DESKTOP)
        return 0;
    // Climbs until the parent is the desktop; a broken chain gives 0.
    while (window->parent != HWND_DESKTOP) {
        window = Get(window->parent);
        if (!window)
            return 0;
    }
    return window->hwnd;
}

} // namespace win
