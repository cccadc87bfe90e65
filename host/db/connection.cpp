#include "db/connection.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "db/damage.h"

namespace db {
namespace {

// Long enough for any other writer's transaction to finish, short enough that a stuck one is
// reported instead of hanging the caller.
constexpr int kBusyTimeoutMs = 5000;
constexpr auto kSwitchRetryInterval = std::chrono::milliseconds(2);

// The file is data, never code: whoever wrote it cannot make this process run what its schema
// holds. Nothing that wpdesk keeps is a trigger or a view, so none ever runs; functions with
// side effects are kept out of the schema; and the schema is changed by SQL statements only.
bool Defended(sqlite3 *db)
{
    const std::pair<int, int> kOptions[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    };
    for (auto [option, value] : kOptions) {
        int now = -1;
        if (sqlite3_db_config(db, option, value, &now) != SQLITE_OK || now != value)
            return false;
    }
    return true;
}

// A database in write-ahead-log mode keeps its log and index files beside it, and makes them anew
// when they are gone: in a directory the user cannot write to, it is not to be written.
bool DirectoryReadOnly(const std::string &path)
{
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    return access(dir.empty() ? "." : dir.c_str(), W_OK) != 0;
}

// Where the log and index cannot be made and there is no log, the file holds all there is and
// nobody can change it: it is read as it is.
bool ReadableOnlyAsItIs(const std::string &path)
{
    std::error_code ec;
    return DirectoryReadOnly(path) && !std::filesystem::exists(path + "-wal", ec) && !ec;
}

// `path` as an SQLite URI that opens it for reading, as it is.
std::string ImmutableUri(const std::string &path)
{
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?mode=ro&immutable=1";
}

// Runs `journal`, which switches a file that has a rollback journal to the write-ahead log. The
// switch reads the file, then writes it; SQLite does not wait when another connection takes the
// write lock in between (each would wait for the other), as another process opening the same new
// file does. The switch is tried again until the busy timeout, as a waiting writer would be.
bool SwitchToLog(Connection &conn, Statement &journal)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    while (journal.Step() != StepResult::Row) {
        if (conn.LastErrorCode() != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
            return false;
        journal.Reset();
        std::this_thread::sleep_for(kSwitchRetryInterval);
    }
    return true;
}

// Bytes 18 and 19 of a database's header: the file format it is written and read in.
constexpr std::size_t kFormatBytes = 18;
constexpr unsigned char kRollbackJournalFormat = 1;
constexpr unsigned char kWriteAheadLogFormat = 2;

// Makes the in-memory database of `db` a copy of `image`, in memory of SQLite's own that grows as
// the copy is written. A log cannot be kept in memory: the copy is marked for a rollback journal.
int LoadImage(sqlite3 *db, std::span<const std::byte> image)
{
    auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(std::max<std::size_t>(image.size(), 1)));
    if (!copy)
        return SQLITE_NOMEM;
    std::memcpy(copy, image.data(), image.size());
    for (std::size_t at = kFormatBytes; at < std::min<std::size_t>(image.size(), kFormatBytes + 2); ++at)
        if (copy[at] == kWriteAheadLogFormat)
            copy[at] = kRollbackJournalFormat;
    auto size = static_cast<sqlite3_int64>(image.size());
    // SQLite frees the copy when the connection closes, and at once when this fails.
    return sqlite3_deserialize(db, "main", copy, size, size,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
}

} // namespace

void Connection::Close::operator()(sqlite3 *db) const
{
    if (db)
        NoteClosing(db);
    sqlite3_close_v2(db);
}

Connection::Connection(sqlite3 *db) : db_(db, Close{})
{
    if (db)
        NoteOpened(db);
}

Connection Connection::Share() const
{
    Connection other(nullptr);
    other.db_ = db_;
    return other;
}

std::optional<Connection> Connection::OpenFile(const std::string &path, const std::string &name,
                                               int flags, std::string *error, int *code,
                                               std::optional<std::span<const std::byte>> image)
{
    sqlite3 *handle = nullptr;
    // A connection and its statements are used on one thread (see Share): SQLite need not lock
    // the connection around every call, which a listing makes several times an object.
    int rc = sqlite3_open_v2(name.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection conn(handle); // owns the handle even when opening failed
    if (rc == SQLITE_OK && !Defended(handle)) {
        if (error)
            *error = path + ": this SQLite cannot keep the file from running code";
        if (code)
            *code = SQLITE_MISUSE;
        return std::nullopt;
    }
    // A handle has the reason it failed; an image that did not load has only the result.
    bool handleSays = handle != nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        if (image && (rc = LoadImage(handle, *image)) != SQLITE_OK)
            handleSays = false;
        // Not noted as damage: a file refused here is never worked on.
        else if (sqlite3_exec(handle, "PRAGMA schema_version", nullptr, nullptr, nullptr) ==
                 SQLITE_OK)
            return conn;
    }
    if (error)
        *error = path + ": " + (handleSays ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
    if (code)
        *code = handleSays ? conn.LastErrorCode() : rc & 0xFF;
    return std::nullopt;
}

std::optional<Connection> Connection::Open(const std::string &path, std::string *error)
{
    if (DirectoryReadOnly(path))
        return OpenReadOnly(path, error);
    auto conn = OpenFile(path, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!conn || !conn->KeepLog(path, error))
        return std::nullopt;
    return conn;
}

std::optional<Connection> Connection::OpenUnchanged(const std::string &path, std::string *error,
                                                    int *code)
{
    if (DirectoryReadOnly(path))
        return OpenReadOnly(path, error, code);
    auto conn = OpenFile(path, path, SQLITE_OPEN_READWRITE, error, code);
    // The last connection to a file in write-ahead-log mode folds the log in as it closes; one
    // that only looked leaves the file and its log as they were.
    if (conn && sqlite3_db_config(conn->db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) !=
                    SQLITE_OK) {
        if (error)
            *error = path + ": " + conn->LastError();
        if (code)
            *code = conn->LastErrorCode();
        return std::nullopt;
    }
    return conn;
}

bool Connection::KeepLog(const std::string &path, std::string *error)
{
    // A file opened for reading keeps its journal as it is.
    if (ReadOnly())
        return true;
    auto fail = [&](std::string_view why) {
        if (error)
            *error = path + ": " + std::string(why);
        return false;
    };
    auto journal = Prepare("PRAGMA journal_mode=WAL");
    if (!journal || !SwitchToLog(*this, *journal))
        return fail(LastError());
    if (journal->TextColumn(0) != "wal")
        return fail("the database cannot keep a write-ahead log");
    journal.reset();

    // With a write-ahead log, FULL syncs the log at every commit: a write has reached the disk
    // when its call returns. The last connection to close folds the log into the file and removes
    // it with its index, as SQLite does by default: whenever no process has the file open, the
    // file alone holds the whole desktop, and a copy of it is whole.
    if (!Execute("PRAGMA synchronous=FULL") ||
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr) != SQLITE_OK)
        return fail(LastError());
    return true;
}

std::optional<Connection> Connection::OpenReadOnly(const std::string &path, std::string *error,
                                                   int *code)
{
    auto conn = OpenFile(path, path, SQLITE_OPEN_READONLY, error, code);
    if (!conn && ReadableOnlyAsItIs(path))
        conn =
            OpenFile(path, ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error, code);
    return conn;
}

std::optional<Connection> Connection::OpenInMemory(std::string *error)
{
    return OpenFile(":memory:", ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, error);
}

std::optional<Connection> Connection::OpenCopy(const std::string &name,
                                               std::span<const std::byte> bytes,
                                               std::string *error, int *code)
{
    return OpenFile(name, ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, error, code,
                    bytes);
}

std::optional<Connection> Connection::OpenToCreate(const std::string &path, std::string *error)
{
    auto conn = OpenFile(path, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (conn && !conn->Execute("PRAGMA synchronous=FULL")) {
        if (error)
            *error = path + ": " + conn->LastError();
        return std::nullopt;
    }
    return conn;
}

bool Connection::Execute(const char *sql)
{
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    NoteResult(db_.get(), rc);
    return rc == SQLITE_OK;
}

std::optional<Statement> Connection::Prepare(std::string_view sql)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    NoteResult(db_.get(), rc);
    if (rc != SQLITE_OK || !stmt) {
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

std::int64_t Connection::Changes() const
{
    return sqlite3_changes64(db_.get());
}

bool Connection::ReadOnly() const
{
    return sqlite3_db_readonly(db_.get(), "main") == 1;
}

bool Connection::InTransaction() const
{
    return sqlite3_get_autocommit(db_.get()) == 0;
}

bool Connection::InWriteTransaction() const
{
    return sqlite3_txn_state(db_.get(), "main") == SQLITE_TXN_WRITE;
}

std::string Connection::LastError() const
{
    if (auto damage = DamageOf(db_.get()))
        return damage->why;
    return sqlite3_errmsg(db_.get());
}

int Connection::LastErrorCode() const
{
    return sqlite3_errcode(db_.get()) & 0xFF;
}

bool Connection::Damaged() const
{
    return DamageOf(db_.get()).has_value();
}

} // namespace db
