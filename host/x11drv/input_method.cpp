// What a key types. Where the server and the locale offer an input method, each window has an
// input context and the method sees every key first (XFilterEvent): it takes a dead key or the
// start of a compose sequence for itself and hands the composed character on with the key that
// ends the sequence. Without one, the keyboard map alone says what a key types (Latin-1).
#include <X11/Xutil.h>

#include <clocale>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "x11drv/x11_state.h"

namespace x11drv {

namespace {

bool IsUtf8Locale(const char *name)
{
    std::string locale = name ? name : "";
    return locale.find("UTF-8") != locale.npos || locale.find("utf8") != locale.npos;
}

} // namespace

// The method composes in the locale it is opened in, and the C locale the program runs in has
// nothing to compose: it is opened in the user's locale where that is one of UTF-8, else in
// C.UTF-8, and the program's locale is given back at once. What it composes comes as UTF-8
// whatever the locale.
void Driver::Impl::OpenInputMethod()
{
    std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (!IsUtf8Locale(std::setlocale(LC_CTYPE, "")))
        std::setlocale(LC_CTYPE, "C.UTF-8");
    if (XSupportsLocale()) {
        // The user's choice of method ($XMODIFIERS) counts.
        XSetLocaleModifiers("");
        inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
        if (!inputMethod) {
            XSetLocaleModifiers("@im=none"); // the built-in method: dead keys and compose only
            inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
        }
    }
    std::setlocale(LC_CTYPE, before.c_str());
}

void Driver::Impl::CreateInputContext(Window window)
{
    if (!inputMethod)
        return;
    XIC context = XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                            XNClientWindow, window, XNFocusWindow, window, nullptr);
    if (context)
        inputContexts[window] = context;
}

void Driver::Impl::DestroyInputContext(Window window)
{
    auto context = inputContexts.find(window);
    if (context == inputContexts.end())
        return;
    XDestroyIC(context->second);
    inputContexts.erase(context);
}

void Driver::Impl::InputContextFocus(Window window, bool in)
{
    auto context = inputContexts.find(window);
    if (context == inputContexts.end())
        return;
    if (in)
        XSetICFocus(context->second);
    else
        XUnsetICFocus(context->second);
}

std::string Driver::Impl::TypedText(XKeyEvent &event)
{
    KeySym keysym = NoSymbol;
    auto context = inputContexts.find(event.window);
    if (context != inputContexts.end()) {
        std::vector<char> buffer(64);
        Status status = 0;
        int length = Xutf8LookupString(context->second, &event, buffer.data(),
                                       static_cast<int>(buffer.size()), &keysym, &status);
        if (status == XBufferOverflow) {
            buffer.resize(static_cast<std::size_t>(length));
            length =
                Xutf8LookupString(context->second, &event, buffer.data(), length, &keysym, &status);
        }
        if (status == XLookupChars || status == XLookupBoth)
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        return {};
    }
    char latin1[32];
    int length = XLookupString(&event, latin1, sizeof latin1, &keysym, nullptr);
    std::string utf8;
    for (int i = 0; i < length; ++i)
        text::AppendUtf8(utf8, static_cast<unsigned char>(latin1[i]));
    return utf8;
}

} // namespace x11drv
