/*
 * Hands each thread at most one anchor block, held in a thread-local variable, and keeps the live
 * ones of all threads in a set behind a mutex. Starting and terminating change both together, so
 * any thread can check a handle that another thread was given.
 */
#include "win/anchor_blocks.h"

#include <atomic>
#include <mutex>
#include <set>

namespace win {
namespace {

thread_local HAB t_anchorBlock = 0;

std::mutex g_liveMutex;
std::set<HAB> &Live()
{
    // Created on first use; callers hold g_liveMutex for as long as they use the reference.
    static std::set<HAB> live;
    return live;
}

} // namespace

HAB InitializeAnchorBlock()
{
    static std::atomic<HAB> next{0x00A0001};
    if (t_anchorBlock != 0)
        return 0;
    HAB hab = next++;
    {
        std::lock_guard lock(g_liveMutex);
        Live().insert(hab);
    }
    t_anchorBlock = hab;
    return hab;
}

bool TerminateAnchorBlock(HAB hab)
{
    if (hab == 0 || hab != t_anchorBlock)
        return false;
    {
        std::lock_guard lock(g_liveMutex);
        Live().erase(hab);
    }
    t_anchorBlock = 0;
    return true;
}

bool IsAnchorBlock(HAB hab)
{
    std::lock_guard lock(g_liveMutex);
    return Live().count(hab) != 0;
}

HAB CurrentAnchorBlock() { return t_anchorBlock; }

} // namespace win
