// Typing into an entry field through the server's keyboard map and its input method, and the
// clipboard shared with another client: the test's own connections copy from the field and paste
// into it, as another program on the same display would.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "modules/resources.h"
#include "win/clipboard.h"
#include "win/dialogs.h"
#include "x11_session.h"

namespace {

using namespace std::chrono_literals;

// Shows a dialog frame with a single entry field, which the tests type into through the X server
// and read back through Text().
class TypingOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Ready()) << x.Error();
        hab = WinInitialize(0);
        modules::DialogTemplate dialog;
        modules::DialogItem frameItem{.id = 1, .windowClass = WC_FRAME, .style = WS_VISIBLE,
                                      .x = 0, .y = 0, .cx = 160, .cy = 40, .text = "Typing",
                                      .controlData = {}};
        modules::DialogItem fieldItem{.id = 2, .windowClass = WC_ENTRYFIELD,
                                      .style = WS_VISIBLE | WS_TABSTOP | ES_MARGIN,
                                      .x = 10, .y = 15, .cx = 140, .cy = 12, .text = "",
                                      .controlData = {}};
        dialog.items = {frameItem, fieldItem};
        frame = win::CreateDialog(HWND_DESKTOP, 0, WinDefDlgProc, dialog, nullptr);
        ASSERT_NE(frame, 0u);
        // The field is found by the id given in its template item, 2.
        field = WinWindowFromID(frame, 2);
        WinSetFocus(HWND_DESKTOP, field);
        // Two kinds of focus are needed before typing: WinSetFocus picks the field inside the
        // program, while the X focus must be on the frame's window for the server to send it keys
        // at all.
        ASSERT_TRUE(x.WaitFor([&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(x.user, &focus, &revert);
            return focus == x.XWindowOf(frame);
        }));
    }
    void TearDown() override { WinTerminate(hab); }

    // Does not wait for the key to take effect; callers wait on the resulting text instead.
    void Tap(const char *keysym)
    {
        x.Key(keysym, true);
        x.Key(keysym, false);
    }
    // Control stays down around the whole tap, so both the press and the release of the letter
    // carry it.
    void WithCtrl(const char *keysym)
    {
        x.Key("Control_L", true);
        Tap(keysym);
        x.Key("Control_L", false);
    }
    std::string Text() { return win::host::QueryWindowInfo(field)->text; }
    bool TextIs(const std::string &text)
    {
        return x.WaitFor([&] { return Text() == text; }, 3000);
    }
    // Gives a spare key code of the server's keyboard the key symbol, as a keyboard layout of
    // another language would.
    void MapSpareKey(KeySym keysym)
    {
        int min = 0, max = 0;
        // The highest key code serves as the spare one, and the test presses that same code. A
        // second call replaces the symbol the first one put there.
        XDisplayKeycodes(x.user, &min, &max);
        // One symbol for the plain key and one for the shifted key, so Shift makes no difference.
        KeySym symbols[] = {keysym, keysym};
        XChangeKeyboardMapping(x.user, max, 2, symbols, 1);
        XSync(x.user, False);
        // Lets the driver hear of the new mapping before a key that depends on it is pressed.
        x.Settle();
    }

    wpt::X11Session x;
    HAB hab = 0;
    HWND frame = 0, field = 0;
};

TEST_F(TypingOnScreen, KeysTypeWhatTheKeyboardMapAndTheInputMethodGive)
{
    x.Key("Shift_L", true);
    Tap("h");
    x.Key("Shift_L", false);
    Tap("i");
    Tap("space");
    EXPECT_TRUE(TextIs("Hi ")) << Text();

    // A letter of another layout comes as its character.
    MapSpareKey(XK_eacute);
    int min = 0, max = 0;
    XDisplayKeycodes(x.user, &min, &max);
    // Sent by key code, since the key to press is the one just remapped, at the top of the range.
    XTestFakeKeyEvent(x.user, max, True, CurrentTime);
    XTestFakeKeyEvent(x.user, max, False, CurrentTime);
    XFlush(x.user);
    EXPECT_TRUE(TextIs("Hi \xC3\xA9")) << Text();

    // A dead key types nothing by itself; the letter after it comes composed.
    MapSpareKey(XK_dead_acute);
    XTestFakeKeyEvent(x.user, max, True, CurrentTime);
    XTestFakeKeyEvent(x.user, max, False, CurrentTime);
    Tap("a");
    // The dead acute and the a arrive as one character, U+00E1, which is C3 A1 in UTF-8.
    EXPECT_TRUE(TextIs("Hi \xC3\xA9\xC3\xA1")) << Text();

    Tap("BackSpace");
    Tap("Home");
    Tap("Delete");
    // BackSpace takes the composed letter, both of its bytes, leaving "Hi \xC3\xA9"; Home and
    // Delete then take the H.
    EXPECT_TRUE(TextIs("i \xC3\xA9")) << Text();
}

// Reads a selection as another client does: asks its owner to convert it to `target` and waits
// for the answer, while the screen goes on handling its events.
std::optional<std::string> ConvertFromOther(wpt::X11Session &x, const char *selection,
                                            const char *target)
{
    Display *d = x.user;
    // Never mapped: it only gives the owner somewhere to send its answer and store the converted
    // data.
    Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom property = XInternAtom(d, "TEST_PASTED", False);
    XConvertSelection(d, XInternAtom(d, selection, False), XInternAtom(d, target, False), property,
                      window, CurrentTime);
    XFlush(d);
    std::optional<std::string> text;
    XEvent event;
    // Polled, not waited for in a blocking XNextEvent, because the owner may be the driver in this
    // same process, which has to run in order to answer.
    bool answered = x.WaitFor([&] {
        return XCheckTypedWindowEvent(d, window, SelectionNotify, &event) != 0;
    });
    // A property of None is the owner's refusal. Refusal and silence both come back as an empty
    // optional.
    if (answered && event.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        // The length counts 32-bit units, so up to 16384 bytes are read. True deletes the property
        // once it has been read to its end.
        XGetWindowProperty(d, window, property, 0, 4096, True, AnyPropertyType, &type, &format,
                           &count, &after, &data);
        if (data && format == 8)
            text = std::string(reinterpret_cast<char *>(data), count);
        else if (data && format == 32) {
            text = "";
            // Xlib hands out format 32 data as an array of longs, even where a long has 64 bits,
            // so it can be read as Atoms directly. Each name gets a space after it, the last one
            // included.
            for (unsigned long i = 0; i < count; ++i) {
                char *name = XGetAtomName(d, reinterpret_cast<Atom *>(data)[i]);
                *text += std::string(name) + " ";
                XFree(name);
            }
        }
        if (data)
            XFree(data);
    }
    XDestroyWindow(d, window);
    return text;
}

TEST_F(TypingOnScreen, AnotherClientReadsWhatWasCopiedAndSelected)
{
    for (const char *key : {"c", "o", "p", "y"})
        Tap(key);
    ASSERT_TRUE(TextIs("copy"));
    // Selecting everything offers the text as PRIMARY; copying it offers it as CLIPBOARD.
    WithCtrl("a");
    WithCtrl("c");
    x.Settle();
    EXPECT_EQ(ConvertFromOther(x, "CLIPBOARD", "UTF8_STRING"), "copy");
    EXPECT_EQ(ConvertFromOther(x, "CLIPBOARD", "STRING"), "copy");
    EXPECT_EQ(ConvertFromOther(x, "CLIPBOARD", "TARGETS"), "TARGETS UTF8_STRING STRING ");
    EXPECT_EQ(ConvertFromOther(x, "PRIMARY", "UTF8_STRING"), "copy") << "the selection is primary";
    EXPECT_EQ(ConvertFromOther(x, "CLIPBOARD", "PIXMAP"), std::nullopt) << "no such form";

    // Another client takes the clipboard over: this one answers for it no more.
    Window other = XCreateSimpleWindow(x.user, DefaultRootWindow(x.user), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(x.user, XInternAtom(x.user, "CLIPBOARD", False), other, CurrentTime);
    XSync(x.user, False);
    // The driver has to learn that it lost the selection before the query below, or it could still
    // answer with its own "copy".
    x.Settle();
    EXPECT_EQ(win::host::QueryClipboardText(win::host::Selection::Clipboard), "")
        << "the new owner does not answer, and the paste gives up";
    XDestroyWindow(x.user, other);
}

// Owns the clipboard on a connection of its own and answers every request for it with `text`,
// until it is destroyed: another program that copied.
class OtherOwner {
  public:
    OtherOwner(const std::string &display, std::string text) : text_(std::move(text))
    {
        d_ = XOpenDisplay(display.c_str());
        window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(d_, XInternAtom(d_, "CLIPBOARD", False), window_, CurrentTime);
        XSync(d_, False);
        // Started last, when the server already knows the new owner. From here until the join only
        // this thread uses the connection.
        thread_ = std::thread([this] { Serve(); });
    }
    ~OtherOwner()
    {
        // The thread must have ended before the connection it uses is closed.
        stop_ = true;
        thread_.join();
        XCloseDisplay(d_);
    }

  private:
    void Serve()
    {
        while (!stop_) {
            XEvent event;
            // A check that does not block lets the loop see stop_ within about 5 ms; a blocking
            // wait would keep the destructor's join hanging when no request comes.
            if (!XCheckTypedWindowEvent(d_, window_, SelectionRequest, &event)) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            const XSelectionRequestEvent &request = event.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            // None means refused, and stays so for each target except UTF8_STRING.
            reply.property = None;
            if (request.target == XInternAtom(d_, "UTF8_STRING", False)) {
                // The data is stored before the notification goes out, since the requestor reads
                // the property as soon as it is told.
                XChangeProperty(d_, request.requestor, request.property, request.target, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char *>(text_.data()),
                                static_cast<int>(text_.size()));
                reply.property = request.property;
            }
            // With an empty event mask the event goes to the client that created the requestor's
            // window.
            XSendEvent(d_, request.requestor, False, NoEventMask,
                       reinterpret_cast<XEvent *>(&reply));
            XFlush(d_);
        }
    }

    Display *d_ = nullptr;
    Window window_ = 0;
    std::string text_;
    std::thread thread_;
    // Written by the destructor's thread and read by Serve's, hence atomic.
    std::atomic<bool> stop_{false};
};

TEST_F(TypingOnScreen, CtrlVPastesWhatAnotherClientCopied)
{
    OtherOwner other(x.server->Name(), "pasted \xC3\xBC\nline");
    WithCtrl("v");
    // The line break in the copied text arrives in the field as a space.
    EXPECT_TRUE(TextIs("pasted \xC3\xBC line")) << Text();
}

} // namespace
