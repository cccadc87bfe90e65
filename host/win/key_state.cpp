/*
 * Keeps one process-wide word of KS_DOWN and KS_TOGGLE bits per key, changed by the host's calls
 * and read by KeyState.
 */
#include "win/key_state.h"

#include <array>

#include "win/win_host.h"

namespace win {
namespace {

std::array<LONG, 256> g_keys{};

bool IsKey(LONG vkey) { return vkey > 0 && vkey < static_cast<LONG>(g_keys.size()); }

} // namespace

LONG KeyState(LONG vkey) { return IsKey(vkey) ? g_keys[vkey] : 0; }

namespace host {

bool PressKey(LONG vkey)
{
    if (!IsKey(vkey))
        return false;
    // From 0, a press gives 0x8001, the release 0x0001, and the next press 0x8000.
    g_keys[vkey] = KS_DOWN | ((g_keys[vkey] & KS_TOGGLE) ^ KS_TOGGLE);
    return true;
}

bool ReleaseKey(LONG vkey)
{
    if (!IsKey(vkey))
        return false;
    g_keys[vkey] &= ~KS_DOWN;
    return true;
}

bool SetKeyDown(LONG vkey, bool down)
{
    if (!IsKey(vkey))
        return false;
    // Unlike PressKey, this leaves KS_TOGGLE alone.
    g_keys[vkey] = down ? g_keys[vkey] | KS_DOWN : g_keys[vkey] & ~KS_DOWN;
    return true;
}

} // namespace host
} // namespace win
