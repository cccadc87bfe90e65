#include "edit_library.h"

#include "base/printable_text.h"
#include "modules/modules_host.h"

namespace desktop {
namespace {

// The soname of the libedit whose header wpdesk is built with; the header names its major
// version, which a new soname would change.
static_assert(LIBEDIT_MAJOR == 2, "libedit's soname follows its major version");
constexpr const char *kLibrary = "libedit.so.2";

struct Loaded {
    EditLibrary functions{};
    std::string failure; // why there are none
};

template <typename Function>
bool Find(HMODULE hmod, const char *name, Function &function, std::string &failure)
{
    PFN address = nullptr;
    if (modules::QueryProcAddr(hmod, name, address) != NO_ERROR) {
        failure.assign(kLibrary).append(" has no ").append(name);
        return false;
    }
    function = reinterpret_cast<Function>(address);
    return true;
}

// Found on the library search path, as the dynamic loader would have found it at start.
Loaded Load()
{
    Loaded loaded;
    HMODULE hmod = 0;
    std::string failName, reason;
    if (modules::Load(kLibrary, hmod, failName, &reason) != NO_ERROR) {
        loaded.failure = text::Printable(failName) + ": " + text::Printable(reason);
        return loaded;
    }
    EditLibrary &f = loaded.functions;
    std::string &failure = loaded.failure;
    bool found = Find(hmod, "el_init", f.init, failure) && Find(hmod, "el_end", f.end, failure) &&
                 Find(hmod, "el_set", f.set, failure) && Find(hmod, "el_wset", f.wset, failure) &&
                 Find(hmod, "el_get", f.get, failure) && Find(hmod, "el_gets", f.gets, failure) &&
                 Find(hmod, "el_line", f.line, failure) &&
                 Find(hmod, "el_cursor", f.cursor, failure) &&
                 Find(hmod, "el_insertstr", f.insertstr, failure) &&
                 Find(hmod, "el_deletestr", f.deletestr, failure) &&
                 Find(hmod, "el_push", f.push, failure) &&
                 Find(hmod, "history_init", f.historyInit, failure) &&
                 Find(hmod, "history_end", f.historyEnd, failure) &&
                 Find(hmod, "history", f.history, failure);
    // Kept for the rest of the process once in use: the terminal's editor lives as long.
    if (!found)
        modules::Free(hmod);
    return loaded;
}

} // namespace

const EditLibrary *LoadEditLibrary(std::string &error)
{
    static const Loaded loaded = Load();
    error = loaded.failure;
    return error.empty() ? &loaded.functions : nullptr;
}

} // namespace desktop
