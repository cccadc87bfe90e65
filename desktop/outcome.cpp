#include "outcome.h"

#include <cstdio>
#include <iostream>

#include "db/damage.h"
#include "desktop_database.h"

namespace desktop
{

int Failure(std::string_view message)
{
    std::cout.flush();
    // Once the desktop's file was found damaged, the damage is the cause of what failed after.
    if (auto damage = db::FirstDamage())
        std::cerr << "wpdesk: " << DamagedDesktop(damage->file, damage->why) << '\n';
    else
        std::cerr << "wpdesk: " << message << '\n';
    return kExitFailure;
}

int OutputWritten(int status)
{
    // A write that failed earlier leaves the stream bad and the file's error set.
    std::cout.flush();
    bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written)
        return status;
    std::cerr << "wpdesk: cannot write to standard output\n";
    return status == kExitOk ? kExitFailure : status;
}

int UsageError(std::string_view message, std::string_view command)
{
    std::cout.flush();
    std::cerr << "wpdesk: " << message << " (see 'wpdesk " << command
              << (command.empty() ? "" : " ") << "--help')\n";
    return kExitUsage;
}

} // namespace desktop
