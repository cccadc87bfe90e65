#include "shell/setup_string.h"

#include <sstream>

namespace shell {

std::optional<std::map<std::string, std::string>> ParseSetupString(const char *setup)
{
    std::map<std::string, std::string> values;
    if (!setup)
        return values;
    std::istringstream parts(setup);
    std::string part;
    while (std::getline(parts, part, ';')) {
        if (part.empty())
            continue;
        auto eq = part.find('=');
        if (eq == std::string::npos || eq == 0)
            return std::nullopt;
        values[part.substr(0, eq)] = part.substr(eq + 1);
    }
    return values;
}

} // namespace shell
