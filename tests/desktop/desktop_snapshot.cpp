/*
 * Takes one reading of a desktop's database over a single connection, by running a fixed series of
 * queries whose rows fill the snapshot's fields. Each runs a query and hands its rows to a
 * callback; Text and Blob turn columns into strings. The first query that fails ends the series,
 * so the fields are complete only when `error` is empty.
 */
#include "desktop_snapshot.h"

#include <sqlite3.h>

#include <functional>

namespace wpt {
namespace {

using Row = std::function<void(sqlite3_stmt *)>;

// NULL becomes an empty string, since a std::string cannot be built from a null pointer.
std::string Text(sqlite3_stmt *stmt, int column)
{
    const unsigned char *text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char *>(text) : "";
}

// Keeps NULL apart from a blob of no bytes: SQLite returns a null pointer for both, so the
// column's type is asked first.
std::optional<std::string> Blob(sqlite3_stmt *stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    const void *data = sqlite3_column_blob(stmt, column);
    int size = sqlite3_column_bytes(stmt, column);
    return data ? std::string(static_cast<const char *>(data), size) : std::string();
}

// Returns true only when the rows ran out normally. Rows handed over before a failure stay in the
// caller's hands.
bool Each(sqlite3 *db, const char *sql, const Row &row, std::string &error)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = std::string(sql) + ": " + sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    if (rc != SQLITE_DONE)
        error = std::string(sql) + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// The class keeps its flags under its class title, key 1; the program details under
// "WPProgram". An object the shell stored whole has both.
constexpr const char *kFlags = "SELECT o.title, s.value FROM objects o LEFT JOIN object_state s"
                               " ON s.object = o.id AND s.class = 'Tessik' AND s.key = 1"
                               " WHERE o.class = 'WPTessik'";
// The object's class is not looked at: an object of another class is listed too if either state is
// absent.
constexpr const char *kObjectsWithoutState =
    "SELECT title FROM objects o WHERE NOT EXISTS"
    " (SELECT 1 FROM object_state s WHERE s.object = o.id AND s.class = 'Tessik')"
    " OR NOT EXISTS (SELECT 1 FROM object_state s WHERE s.object = o.id AND s.class = 'WPProgram')";
constexpr const char *kStateWithoutObject =
    "SELECT DISTINCT object FROM object_state WHERE object NOT IN (SELECT id FROM objects)";
constexpr const char *kKey = "SELECT data FROM profile WHERE app = 'WPTessik' AND key = 'WPTessik'";

} // namespace

DesktopSnapshot ReadSnapshot(const std::string &database)
{
    DesktopSnapshot snapshot;
    sqlite3 *db = nullptr;
    // Read-write, as wpdesk opens it: only a writer may finish what a killed writer left.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails; it carries the message and must
        // still be closed.
        snapshot.error = database + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return snapshot;
    }
    // Waits up to 5 seconds for a lock that another process holds, instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    std::string &error = snapshot.error;
    // The && chain stops at the first failure, so `error` keeps that query's message.
    Each(
        db, "PRAGMA integrity_check", [&](sqlite3_stmt *s) { snapshot.integrity += Text(s, 0); },
        error) &&
        Each(
            db, kFlags, [&](sqlite3_stmt *s) { snapshot.flags[Text(s, 0)] = Blob(s, 1); }, error) &&
        Each(
            db, kKey, [&](sqlite3_stmt *s) { snapshot.key = Blob(s, 0); }, error) &&
        Each(
            db, kObjectsWithoutState,
            [&](sqlite3_stmt *s) { snapshot.halfMade.push_back("object " + Text(s, 0)); }, error) &&
        Each(
            db, kStateWithoutObject,
            [&](sqlite3_stmt *s) { snapshot.halfMade.push_back("state of " + Text(s, 0)); }, error);
    sqlite3_close(db);
    return snapshot;
}

} // namespace wpt
