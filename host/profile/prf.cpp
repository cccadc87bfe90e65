// The profile calls of the platform API. Each validates its handle and arguments, acts on the user
// profile and records itself in the spy: the handle, the application and key names, the length
// (the buffer size given to a query, the size a size query reports, the byte count of a write)
// and, for a write, the bytes written as hexadecimal text such as "2B 00 00 00".
#include "profile/prf.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

#include "profile/user_profile.h"
#include "spy/spy.h"

namespace {

bool ValidNames(HINI hini, PCSZ pszApp, PCSZ pszKey)
{
    return hini == HINI_USERPROFILE && pszApp && pszKey;
}

BOOL QueryData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength)
{
    if (!ValidNames(hini, pszApp, pszKey) || !pulBufferLength || (!pBuffer && *pulBufferLength))
        return FALSE;
    auto profile = profile::LockUserProfile();
    if (!profile.store)
        return FALSE;
    auto size =
        profile.store->Read(pszApp, pszKey, {static_cast<std::byte *>(pBuffer), *pulBufferLength});
    if (!size)
        return FALSE;
    *pulBufferLength = static_cast<ULONG>(*size);
    return TRUE;
}

BOOL QuerySize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen)
{
    if (!ValidNames(hini, pszApp, pszKey) || !pulReqLen)
        return FALSE;
    auto profile = profile::LockUserProfile();
    if (!profile.store)
        return FALSE;
    auto size = profile.store->Size(pszApp, pszKey);
    if (!size)
        return FALSE;
    *pulReqLen = static_cast<ULONG>(*size);
    return TRUE;
}

BOOL WriteData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData, ULONG cchDataLen)
{
    if (!ValidNames(hini, pszApp, pszKey))
        return FALSE;
    auto profile = profile::LockUserProfile();
    if (!profile.store)
        return FALSE;
    if (!pData)
        return profile.store->Remove(pszApp, pszKey);
    return profile.store->Write(pszApp, pszKey,
                                {static_cast<const std::byte *>(pData), cchDataLen});
}

// The bytes of a write as the spy shows them: "24 00 00 00".
std::string HexBytes(PVOID pData, ULONG cchDataLen)
{
    if (!pData)
        return "(null)";
    std::string text;
    for (ULONG i = 0; i < cchDataLen; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<const BYTE *>(pData)[i]);
        text += (i ? " " : "") + std::string(hex);
    }
    return text;
}

} // namespace

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength)
{
    ULONG ulBufferLength = pulBufferLength ? *pulBufferLength : 0;
    BOOL fSuccess = spy::ShouldFail("PrfQueryProfileData")
                        ? FALSE
                        : QueryData(hini, pszApp, pszKey, pBuffer, pulBufferLength);
    return spy::Ret("PrfQueryProfileData", fSuccess,
                    {spy::V(hini), spy::Text(pszApp), spy::Text(pszKey), spy::V(ulBufferLength)});
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen)
{
    BOOL fSuccess =
        spy::ShouldFail("PrfQueryProfileSize") ? FALSE : QuerySize(hini, pszApp, pszKey, pulReqLen);
    ULONG ulReqLen = fSuccess ? *pulReqLen : 0;
    return spy::Ret("PrfQueryProfileSize", fSuccess,
                    {spy::V(hini), spy::Text(pszApp), spy::Text(pszKey), spy::V(ulReqLen)});
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData, ULONG cchDataLen)
{
    BOOL fSuccess = spy::ShouldFail("PrfWriteProfileData")
                        ? FALSE
                        : WriteData(hini, pszApp, pszKey, pData, cchDataLen);
    std::string data = spy::Recording() ? HexBytes(pData, cchDataLen) : std::string();
    return spy::Ret("PrfWriteProfileData", fSuccess,
                    {spy::V(hini), spy::Text(pszApp), spy::Text(pszKey), spy::V(cchDataLen), spy::Text(data.c_str())});
}
