#include "commands/command_support.h"

namespace desktop
{

std::optional<shell::ObjectRecord> StoredObject(const std::string &title, std::string &error)
{
    auto record = shell::FindObject(title);
    if (!record)
        error = "no object " + Quoted(title) + " on this desktop";
    return record;
}

std::optional<bool> OnOff(std::string_view value)
{
    if (value == "on")
        return true;
    if (value == "off")
        return false;
    return std::nullopt;
}

} // namespace desktop
