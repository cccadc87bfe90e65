// What a desktop's database holds at one moment, read as the next wpdesk would read it (a write
// cut short by a killed process is rolled back first): whether the file is whole, every object
// with its folder-close flags, the folder-closing key, and any object only half stored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wpt {

struct DesktopSnapshot {
    std::string error;     // empty when the database could be read
    std::string integrity; // PRAGMA integrity_check's verdict, "ok" for a whole file
    // Every object by title, with its stored flags (nullopt when it has none).
    std::map<std::string, std::optional<std::string>> flags;
    std::optional<std::string> key;
    // Objects without their state and state without its object, one line each.
    std::vector<std::string> halfMade;
};

DesktopSnapshot ReadSnapshot(const std::string &database);

} // namespace wpt
