// Damage SQLite found in a database file while this process worked on it. A file found damaged
// through any connection is damaged for all of them: nothing more is written into it, since
// writing into a damaged file can spread the damage. Once its last connection has closed, the file
// is judged anew when it is opened again (it may have been restored meanwhile), and the process
// keeps nothing of it: one that opens many files in turn does not grow.
#pragma once

#include <optional>
#include <string>

struct sqlite3;

namespace db {

struct Damage {
    std::string file;
    std::string why; // SQLite's own words
};

// Every connection is noted as it opens and as it closes.
void NoteOpened(sqlite3 *db);
void NoteClosing(sqlite3 *db);
// Notes the result `rc` of a call on `db`; only damage is kept.
void NoteResult(sqlite3 *db, int rc);
// The damage found in the file of `db`, if any was.
std::optional<Damage> DamageOf(sqlite3 *db);
// The first damage this process found in any file.
std::optional<Damage> FirstDamage();

} // namespace db
