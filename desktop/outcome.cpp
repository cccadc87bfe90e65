#include "outcome.h"

#include <iostream>

namespace desktop
{

int Failure(std::string_view message)
{
    std::cout.flush();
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
