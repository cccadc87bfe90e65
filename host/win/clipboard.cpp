/*
 * Sends each copy and paste to the display driver when there is one that keeps a clipboard, and
 * otherwise to two strings of its own. The choice is made anew at each call, so text kept here is
 * not handed to a driver that comes later.
 */
#include "win/clipboard.h"

#include "win/display_driver.h"

namespace win::host {
namespace {

// The clipboards while no driver keeps them.
std::string &Kept(Selection which)
{
    static std::string clipboard, primary;
    return which == Selection::Primary ? primary : clipboard;
}

} // namespace

void SetClipboardText(Selection which, const std::string &utf8)
{
    DisplayDriver *driver = QueryDisplayDriver();
    if (driver && driver->HasClipboard())
        driver->SetClipboardText(which, utf8);
    else
        Kept(which) = utf8;
}

std::string QueryClipboardText(Selection which)
{
    DisplayDriver *driver = QueryDisplayDriver();
    if (driver && driver->HasClipboard())
        return driver->QueryClipboardText(which);
    return Kept(which);
}

} // namespace win::host
