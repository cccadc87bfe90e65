/*
 * Drives wpdesk inside the test's own directory and looks at the result with SQLite directly, so
 * that stored bytes can be compared independently of what wpdesk prints. Commands go through Run,
 * a process for each; Retitle alone changes the database by itself. The readers of the key, the
 * places and the flags share QueryBlob, which opens a read-only connection for one query and
 * closes it again, so nothing stays open between commands.
 */
#include "desktop_fixture.h"

#include <sqlite3.h>

namespace wpt
{
namespace
{

// Gives the first column of the first row, or nullopt when no row matches. A failed open or
// prepare gives nullopt too, but also marks the test failed, so the two are not confused.
std::optional<std::string> QueryBlob(const std::string &file, const char *sql,
                                     const std::vector<std::string> &params)
{
    sqlite3 *db = nullptr;
    std::optional<std::string> value;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        // SQLite counts parameters from 1: params[0] fills ?1.
        for (std::size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), -1,
                              SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value.emplace(static_cast<const char *>(sqlite3_column_blob(stmt, 0)),
                          static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    } else {
        ADD_FAILURE() << file << ": " << sqlite3_errmsg(db);
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has one.
    // Both calls accept null, so the failure path can share them.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

} // namespace

Outcome DesktopTest::Run(std::vector<std::string> args, const std::string &input)
{
    // Global options must stand before the command: {"list"} becomes {"--desktop", DIR, "list"}.
    args.insert(args.begin(), {"--desktop", Dir()});
    return RunWpdesk(args, input);
}

void DesktopTest::Create(const std::string &title, const std::string &setup)
{
    Outcome created = Run({"create", "WPTessik", title, "--in", "Programs", "--setup", setup});
    ASSERT_EQ(created.exitCode, 0) << created.err;
}

void DesktopTest::Retitle(const std::string &from, const std::string &to) const
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE objects SET title = ?2 WHERE title = ?1", -1, &stmt,
                                 nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_bind_text(stmt, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, to.data(), static_cast<int>(to.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
    // No change means that no object had the title `from`; more than one, that several shared it.
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

std::optional<std::string> DesktopTest::KeyEntry() const
{
    return QueryBlob(Database(),
                     "SELECT data FROM profile WHERE app = 'WPTessik' AND key = 'WPTessik'", {});
}

std::optional<std::string> DesktopTest::PlaceEntry(const std::string &folder) const
{
    return QueryBlob(Database(),
                     "SELECT data FROM profile WHERE app = 'WPDesk:Places' AND key = ?1", {folder});
}

std::optional<std::string> DesktopTest::StoredFlags(const std::string &title) const
{
    // The class keeps its flags under its class title, key 1.
    return QueryBlob(Database(),
                     "SELECT s.value FROM object_state s JOIN objects o ON o.id = s.object"
                     " WHERE o.title = ?1 AND s.class = 'Tessik' AND s.key = 1",
                     {title});
}

bool Contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

bool ProgramsClosed(const std::string &out)
{
    // The closing quote and line end keep a longer folder name from matching.
    return Contains(out, "Closed: \"Programs\"\n");
}

void CutLastByte(const std::string &file)
{
    std::vector<char> bytes = ReadBytes(file);
    // pop_back on an empty vector is undefined.
    ASSERT_FALSE(bytes.empty());
    bytes.pop_back();
    WriteBytes(file, bytes);
}

std::string Bytes(unsigned value)
{
    // 0x0102 gives the bytes 02 01 00 00. The braces list characters, so zero bytes are kept
    // rather than ending the string.
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
            static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
}

} // namespace wpt
