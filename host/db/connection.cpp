#include "db/connection.h"

#include <sqlite3.h>

namespace db {
namespace {

// Long enough for any other writer's transaction to finish, short enough that a stuck one is
// reported instead of hanging the caller.
constexpr int kBusyTimeoutMs = 5000;

} // namespace

void Connection::Close::operator()(sqlite3 *db) const { sqlite3_close_v2(db); }

Connection::Connection(sqlite3 *db) : db_(db) {}

std::optional<Connection> Connection::Open(const std::string &path, std::string *error)
{
    sqlite3 *handle = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection conn(handle); // owns the handle even when opening failed
    auto fail = [&](std::string_view why) -> std::optional<Connection> {
        if (error)
            *error = path + ": " + std::string(why);
        return std::nullopt;
    };
    if (rc != SQLITE_OK)
        return fail(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));

    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);

    // Reading the schema first refuses a file that is not a database before anything could be
    // written to it.
    if (!conn.Execute("PRAGMA schema_version"))
        return fail(conn.LastError());

    auto journal = conn.Prepare("PRAGMA journal_mode=WAL");
    if (!journal || journal->Step() != StepResult::Row)
        return fail(conn.LastError());
    if (journal->TextColumn(0) != "wal")
        return fail("the database cannot keep a write-ahead log");
    journal.reset();

    // With a write-ahead log, FULL syncs the log at every commit: a write has reached the disk
    // when its call returns.
    if (!conn.Execute("PRAGMA synchronous=FULL"))
        return fail(conn.LastError());
    return conn;
}

bool Connection::Execute(const char *sql)
{
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<Statement> Connection::Prepare(std::string_view sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK ||
        !stmt) {
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    return Statement(stmt);
}

CachedStatement Connection::Cached(std::string_view sql)
{
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        auto stmt = Prepare(sql);
        if (!stmt)
            return CachedStatement(nullptr);
        it = cache_.emplace(std::string(sql), std::move(*stmt)).first;
    }
    return CachedStatement(&it->second);
}

std::int64_t Connection::Changes() const { return sqlite3_changes64(db_.get()); }

bool Connection::InTransaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

std::string Connection::LastError() const { return sqlite3_errmsg(db_.get()); }

} // namespace db
