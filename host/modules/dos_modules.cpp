// The kernel's module calls: argument checks, the spy record and fault injection around the
// loaded-module table.
#include <algorithm>
#include <cstring>
#include <string>

#include "modules/dos.h"
#include "modules/modules_host.h"
#include "spy/spy.h"

namespace {

// One text for each thread, so a failed load on another thread does not replace the reason
// LastLoadError gives on this one.
thread_local std::string lastLoadError;

// Copies `text` into the cb bytes at `buffer`, cut to fit and always terminated; false when cut.
bool CopyBounded(char *buffer, ULONG cb, const std::string &text)
{
    // Without room even for the terminator nothing is written, and only an empty text counts as
    // uncut.
    if (cb == 0)
        return text.empty();
    // One byte is kept for the terminator: with cb = 4, "abcdef" becomes "abc" and the result is
    // false, while "abc" fits whole.
    std::size_t n = std::min<std::size_t>(text.size(), cb - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n == text.size();
}

} // namespace

extern "C" APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModuleFile,
                                PHMODULE phmod)
{
    // Every return below goes through this, so refused calls and injected failures reach the spy
    // record as well as real loads.
    auto result = [&](APIRET rc) {
        return spy::Ret(
            "DosLoadModule", rc,
            {spy::V(pszFailName), spy::V(cbFailName), spy::Text(pszModuleFile), spy::V(phmod)});
    };
    // A null pszFailName is accepted only with a length of 0, from a caller that does not want the
    // name.
    if (!phmod || !pszModuleFile || !*pszModuleFile || (!pszFailName && cbFailName != 0)) {
        lastLoadError = "no module file, or no place for the results, was given";
        return result(ERROR_INVALID_PARAMETER);
    }
    *phmod = 0;
    if (spy::ShouldFail("DosLoadModule")) {
        // An injected failure fills in the name too, as a real one does, here with the module
        // asked for.
        if (pszFailName)
            CopyBounded(pszFailName, cbFailName, pszModuleFile);
        lastLoadError = "the load was made to fail";
        return result(ERROR_FILE_NOT_FOUND);
    }
    std::string failName;
    APIRET rc = modules::Load(pszModuleFile, *phmod, failName, &lastLoadError);
    // The copy's result is ignored: a name too long for the buffer arrives cut, and rc stays the
    // load's own code.
    if (rc != NO_ERROR && pszFailName)
        CopyBounded(pszFailName, cbFailName, failName);
    return result(rc);
}

std::string modules::LastLoadError()
{
    return lastLoadError;
}

extern "C" APIRET DosFreeModule(HMODULE hmod)
{
    // Checked before modules::Free, so a failure made here gives back no reference and the caller
    // still holds it.
    if (spy::ShouldFail("DosFreeModule"))
        return spy::Ret("DosFreeModule", APIRET{ERROR_INVALID_HANDLE}, {spy::V(hmod)});
    return spy::Ret("DosFreeModule", modules::Free(hmod), {spy::V(hmod)});
}

extern "C" APIRET DosQueryModuleHandle(PCSZ pszModuleFile, PHMODULE phmod)
{
    auto result = [&](APIRET rc) {
        return spy::Ret("DosQueryModuleHandle", rc, {spy::Text(pszModuleFile), spy::V(phmod)});
    };
    // Tested apart from the name, so that *phmod can be cleared first: a call refused for its name
    // or made to fail leaves 0 there.
    if (!phmod)
        return result(ERROR_INVALID_PARAMETER);
    *phmod = 0;
    if (!pszModuleFile || !*pszModuleFile)
        return result(ERROR_INVALID_PARAMETER);
    if (spy::ShouldFail("DosQueryModuleHandle"))
        return result(ERROR_MOD_NOT_FOUND);
    return result(modules::QueryHandle(pszModuleFile, *phmod));
}

extern "C" APIRET DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN *ppfn)
{
    auto result = [&](APIRET rc) {
        return spy::Ret("DosQueryProcAddr", rc,
                        {spy::V(hmod), spy::V(ordinal), spy::Text(pszName), spy::V(ppfn)});
    };
    if (!ppfn)
        return result(ERROR_INVALID_PARAMETER);
    *ppfn = nullptr;
    // The ordinal is judged before the name: ordinal 5 with a null name gives
    // ERROR_INVALID_ORDINAL, not ERROR_INVALID_PARAMETER.
    if (ordinal != 0)
        return result(ERROR_INVALID_ORDINAL);
    if (!pszName || !*pszName)
        return result(ERROR_INVALID_PARAMETER);
    if (spy::ShouldFail("DosQueryProcAddr"))
        return result(ERROR_PROC_NOT_FOUND);
    return result(modules::QueryProcAddr(hmod, pszName, *ppfn));
}

extern "C" APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch)
{
    auto result = [&](APIRET rc) {
        return spy::Ret("DosQueryModuleName", rc, {spy::V(hmod), spy::V(cbName), spy::V(pch)});
    };
    // At least one byte is needed, as the buffer is made an empty string before anything can fail.
    if (!pch || cbName == 0)
        return result(ERROR_INVALID_PARAMETER);
    *pch = '\0';
    if (spy::ShouldFail("DosQueryModuleName"))
        return result(ERROR_INVALID_HANDLE);
    std::string path;
    APIRET rc = modules::QueryName(hmod, path);
    // A cut path is still delivered: one of 20 characters needs cbName = 21, and with 20 the
    // caller gets its first 19 and ERROR_BAD_LENGTH.
    if (rc == NO_ERROR && !CopyBounded(pch, cbName, path))
        rc = ERROR_BAD_LENGTH;
    return result(rc);
}
