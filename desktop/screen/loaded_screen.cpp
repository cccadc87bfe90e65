/*
 * Reaches a screen through a table of functions that a separately loaded module hands out.
 * OnDisplay and InMemory get the table from ScreenTable, open a screen with it and wrap the two in
 * a LoadedScreen. Its methods pass that screen back to the table's functions, and its destructor
 * closes it.
 */
#include "screen/loaded_screen.h"

#include "base/printable_text.h"
#include "beside_wpdesk.h"
#include "modules/modules_host.h"
#include "screen/screen_module.h"

namespace desktop::screen {
namespace {

// Beside the class library when installed, beside wpdesk in the build.
std::string ScreenModuleFile()
{
    return FileBesideWpdesk(WPDESK_MODULE_DIR_INSTALLED, WPDESK_SCREEN_MODULE_DIR_BUILT,
                            WPDESK_SCREEN_MODULE_NAME);
}

// Either `table` is set and `failure` is empty, or `table` is null and `failure` says why.
struct Table {
    const WpdeskScreenTable *table = nullptr;
    std::string failure; // why there is none
};

Table LoadTable()
{
    const std::string file = ScreenModuleFile();
    const std::string cannot = "cannot load the screen module " + text::Printable(file) + ": ";
    HMODULE hmod = 0;
    std::string failName, reason;
    PFN entry = nullptr;
    Table loaded;
    // Each step runs only when the one before it succeeded, so `failure` names the first that went
    // wrong. When `failName` is not the module's own file, the message adds which file it needs.
    if (modules::Load(file.c_str(), hmod, failName, &reason) != NO_ERROR)
        loaded.failure = cannot +
                         (failName == file ? "" : "it needs " + text::Printable(failName) + ": ") +
                         text::Printable(reason);
    else if (modules::QueryProcAddr(hmod, WPDESK_SCREEN_ENTRY, entry) != NO_ERROR)
        loaded.failure = cannot + "it exports no " WPDESK_SCREEN_ENTRY;
    else if (auto table = reinterpret_cast<decltype(&WpdeskScreenModule)>(entry)();
             !table || table->version != WPDESK_SCREEN_VERSION)
        loaded.failure = cannot + "it was made for another wpdesk";
    else
        loaded.table = table;
    // A module of no use is given back; one in use stays loaded (see ~LoadedScreen).
    if (!loaded.table && hmod)
        modules::Free(hmod);
    return loaded;
}

// The module's table, loaded once; null with `error` saying why it cannot be had.
const WpdeskScreenTable *ScreenTable(std::string &error)
{
    // A static local is initialised once, even when threads arrive together. A failed load is kept
    // as well: later calls give the same reason and do not try again.
    static const Table loaded = LoadTable();
    error = loaded.failure;
    return loaded.table;
}

} // namespace

std::unique_ptr<LoadedScreen> LoadedScreen::OnDisplay(const char *displayName, std::string &error)
{
    const WpdeskScreenTable *table = ScreenTable(error);
    if (!table)
        return nullptr;
    // The reason crosses the module's boundary in a plain buffer, which starts as an empty string
    // so that it can be read even if nothing is written to it.
    char reason[512] = "";
    WpdeskScreen *screen = table->OpenDisplay(displayName, reason, sizeof reason);
    if (!screen) {
        error = reason;
        return nullptr;
    }
    return std::unique_ptr<LoadedScreen>(new LoadedScreen(*table, screen));
}

std::unique_ptr<LoadedScreen> LoadedScreen::InMemory(std::string &error)
{
    const WpdeskScreenTable *table = ScreenTable(error);
    if (!table)
        return nullptr;
    WpdeskScreen *screen = table->OpenInMemory();
    if (!screen) {
        error = "out of memory for a screen in memory";
        return nullptr;
    }
    return std::unique_ptr<LoadedScreen>(new LoadedScreen(*table, screen));
}

LoadedScreen::~LoadedScreen()
{
    // Only the screen is closed. The module stays loaded, because the static Table in ScreenTable
    // still points into it and the next screen uses it.
    table_.Close(screen_);
}

int LoadedScreen::WaitLimitMs() const
{
    return table_.WaitLimitMs(screen_);
}

int LoadedScreen::EventFd() const
{
    return table_.EventFd(screen_);
}

void LoadedScreen::ProcessEvents()
{
    table_.ProcessEvents(screen_);
}

bool LoadedScreen::ConnectionLost() const
{
    return table_.ConnectionLost(screen_);
}

bool LoadedScreen::WriteScreen(const std::filesystem::path &png, std::string &error) const
{
    char reason[512] = "";
    if (table_.WriteScreen(screen_, png.c_str(), reason, sizeof reason))
        return true;
    error = reason;
    return false;
}

} // namespace desktop::screen
