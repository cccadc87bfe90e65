// The clipboard and the primary selection as X keeps them (ICCCM): the driver owns a selection
// while it holds text for it, hands the text to any client that asks (as UTF8_STRING or, for
// old clients, Latin-1 STRING, and says which it can by TARGETS), and forgets it when another
// client takes the selection over. Pasting asks the owner to convert the selection and waits for
// its answer a bounded while, answering the requests that come meanwhile, so that a paste from
// this program itself, or from a program that hangs, never hangs the screen.
#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>

#include "base/utf8.h"
#include "x11drv/x11_state.h"

namespace x11drv {
namespace {

using win::host::Selection;

// How long a paste waits for the selection's owner.
constexpr std::chrono::milliseconds kPasteWait{1000};

std::string Latin1FromUtf8(std::string_view utf8)
{
    std::string latin1;
    for (std::size_t at = 0; at < utf8.size();) {
        text::CodePoint c = text::DecodeUtf8(utf8.substr(at));
        latin1 += c.valid && c.value <= 0xFF ? static_cast<char>(c.value) : '?';
        at += c.length;
    }
    return latin1;
}

std::string Utf8FromLatin1(std::string_view latin1)
{
    std::string utf8;
    for (char c : latin1)
        text::AppendUtf8(utf8, static_cast<unsigned char>(c));
    return utf8;
}

} // namespace

Atom Driver::Impl::SelectionAtom(Selection which) const
{
    return which == Selection::Primary ? XA_PRIMARY : atoms.clipboard;
}

void Driver::Impl::OwnSelection(Selection which, const std::string &utf8)
{
    Atom selection = SelectionAtom(which);
    owned[which] = utf8;
    XSetSelectionOwner(display, selection, selectionWindow, lastUserTime);
    if (XGetSelectionOwner(display, selection) != selectionWindow)
        owned.erase(which); // someone took it with a later time: theirs stands
}

void Driver::Impl::OnSelectionRequest(const XSelectionRequestEvent &request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Obsolete clients name no property: the target is the property then.
    Atom property = request.property != None ? request.property : request.target;
    auto held =
        owned.find(request.selection == XA_PRIMARY ? Selection::Primary : Selection::Clipboard);
    bool ours = held != owned.end() && request.owner == selectionWindow &&
                (request.selection == XA_PRIMARY || request.selection == atoms.clipboard);
    if (ours && request.target == atoms.targets) {
        Atom targets[] = {atoms.targets, atoms.utf8String, XA_STRING};
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(targets), 3);
        reply.property = property;
    } else if (ours && (request.target == atoms.utf8String || request.target == XA_STRING)) {
        std::string data =
            request.target == XA_STRING ? Latin1FromUtf8(held->second) : held->second;
        XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(data.data()),
                        static_cast<int>(data.size()));
        reply.property = property;
    } else {
        reply.property = None; // refused: not ours, or a form we do not give
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&reply));
    XFlush(display);
}

void Driver::Impl::OnSelectionClear(const XSelectionClearEvent &event)
{
    if (event.window == selectionWindow)
        owned.erase(event.selection == XA_PRIMARY ? Selection::Primary : Selection::Clipboard);
}

std::optional<std::string> Driver::Impl::Convert(Atom selection, Atom target)
{
    XDeleteProperty(display, selectionWindow, atoms.pasted);
    XConvertSelection(display, selection, target, atoms.pasted, selectionWindow, lastUserTime);
    XFlush(display);
    auto until = std::chrono::steady_clock::now() + kPasteWait;
    for (;;) {
        XEvent event;
        // Requests for what this program holds are answered while it waits.
        while (XCheckTypedEvent(display, SelectionRequest, &event))
            OnSelectionRequest(event.xselectionrequest);
        if (XCheckTypedWindowEvent(display, selectionWindow, SelectionNotify, &event)) {
            if (event.xselection.selection != selection)
                continue; // the late answer to an earlier paste
            if (event.xselection.property == None)
                return std::nullopt;
            break;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || lost)
            return std::nullopt;
        pollfd input{ConnectionNumber(display), POLLIN, 0};
        poll(&input, 1, static_cast<int>(left.count()));
        XEventsQueued(display, QueuedAfterReading);
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // A paste is one line of a field: a text too large to come at once (INCR) is not taken.
    if (XGetWindowProperty(display, selectionWindow, atoms.pasted, 0, 65536, True, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success)
        return std::nullopt;
    std::optional<std::string> text;
    if (data && format == 8 && (type == atoms.utf8String || type == XA_STRING) && after == 0)
        text = std::string(reinterpret_cast<char *>(data), count);
    if (data)
        XFree(data);
    if (text && type == XA_STRING)
        text = Utf8FromLatin1(*text);
    return text;
}

void Driver::SetSelectionText(Selection which, const std::string &utf8)
{
    if (!impl_->lost)
        impl_->OwnSelection(which, utf8);
}

std::string Driver::SelectionText(Selection which)
{
    Impl &d = *impl_;
    if (d.lost)
        return {};
    Atom selection = d.SelectionAtom(which);
    Window owner = XGetSelectionOwner(d.display, selection);
    if (owner == None)
        return {};
    if (owner == d.selectionWindow) {
        auto held = d.owned.find(which);
        return held == d.owned.end() ? std::string() : held->second;
    }
    if (auto text = d.Convert(selection, d.atoms.utf8String))
        return *text;
    return d.Convert(selection, XA_STRING).value_or(std::string());
}

} // namespace x11drv
