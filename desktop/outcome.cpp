#include "outcome.h"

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

int UsageError(std::string_view message, std::string_view command)
{
    std::cout.flush();
    std::cerr << "wpdesk: " << message << " (see 'wpdesk " << command
              << (command.empty() ? "" : " ") << "--help')\n";
    return kExitUsage;
}

} // namespace desktop
