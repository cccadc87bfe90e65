// Damage SQLite found in a database file while this process worked on it. A file found damaged
// through any connection is damaged for all of them: nothing more is written into it, since
// writing into a damaged file can spread the damage.
#pragma once

#include <optional>
#include <string>

struct sqlite3;

namespace db {

struct Damage {
    std::string file;
    std::string why; // SQLite's own words
};

// Notes the result `rc` of a call on `db`; only damage is kept.
void NoteResult(sqlite3 *db, int rc);
// The damage found in the file of `db`, if any was.
std::optional<Damage> DamageOf(sqlite3 *db);
// The first damage this process found in any file.
std::optional<Damage> FirstDamage();

} // namespace db
