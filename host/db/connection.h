// A connection to one database file. Several components may keep connections of their own to the
// same file, in one process or many: every connection writes through the file's write-ahead log,
// waits for the others' writes instead of failing, and makes a commit durable before it returns.
// A connection, its statements and its shares are used on one thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "db/statement.h"

struct sqlite3;

namespace db {

class CachedStatement;

class Connection {
  public:
    // Opens the database file at `path`, creating an empty one when there is none. A file that
    // is not a database is refused and left as it is. A file that cannot be written, or whose
    // directory cannot be, is opened for reading, and every write to it fails. On failure `error`
    // (if given) says why.
    static std::optional<Connection> Open(const std::string &path, std::string *error);
    // Opens the existing database file at `path` as Open does, but writes nothing to it, not even
    // when it closes: the caller looks at the file first, and calls KeepLog before it writes.
    // On failure `code` (if given) is SQLite's primary result code.
    static std::optional<Connection> OpenUnchanged(const std::string &path, std::string *error,
                                                   int *code = nullptr);
    // What Open does after opening the file: the file keeps its changes in a write-ahead log,
    // each commit is durable when it returns, and the last connection to close folds the log
    // into the file and removes it. Nothing to do for a file opened for reading.
    bool KeepLog(const std::string &path, std::string *error);
    // Opens an existing database file for reading only; nothing is ever written to it. On failure
    // `code` (if given) is SQLite's primary result code.
    static std::optional<Connection> OpenReadOnly(const std::string &path, std::string *error,
                                                  int *code = nullptr);
    // Opens the database file at `path` to give an empty file its first contents, with a rollback
    // journal: until the first transaction commits the file stays empty, whatever happens to the
    // process. Open it with Open afterwards to work on it.
    static std::optional<Connection> OpenToCreate(const std::string &path, std::string *error);

    // A new database in memory, gone when the connection closes, opened as files are.
    static std::optional<Connection> OpenInMemory(std::string *error);
    // A database in memory that starts as a copy of the bytes of a database file, named `name` in
    // errors, opened as files are and refused as Open refuses a file; what is written to it stays
    // in memory. A copy has no log beside it, so one of a file that kept a write-ahead log is read
    // with a rollback journal. On failure `code` (if given) is SQLite's primary result code.
    static std::optional<Connection> OpenCopy(const std::string &name,
                                              std::span<const std::byte> bytes,
                                              std::string *error, int *code = nullptr);

    // Runs fixed SQL text: schema and settings. Values never go into it; they are bound to a
    // prepared statement.
    bool Execute(const char *sql);

    // Another user of this connection, with statements of its own: one component's connection
    // lent to another that works on the same file on the same thread, which then needs no
    // connection of its own. A transaction either begins is the connection's, seen by both. The
    // connection closes when the last of its users goes.
    Connection Share() const;

    // A statement of the caller's own.
    std::optional<Statement> Prepare(std::string_view sql);

    // The statement for `sql`, prepared at its first use and kept for the life of the connection,
    // lent to the caller until the returned object goes away. Empty when `sql` cannot be
    // prepared.
    CachedStatement Cached(std::string_view sql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t Changes() const;
    // The file was opened for reading only, or cannot be written.
    bool ReadOnly() const;
    // True between BEGIN and COMMIT: what is read then may not be committed yet.
    bool InTransaction() const;
    // True while a transaction holds the database's write lock.
    bool InWriteTransaction() const;
    // Why the last call failed; for a file found damaged, the damage.
    std::string LastError() const;
    // SQLite's primary result code of the last call.
    int LastErrorCode() const;
    // SQLite found the file damaged while this process worked on it, through any connection.
    bool Damaged() const;

  private:
    friend class CommitVersion;
    friend bool CopyDatabase(Connection &from, Connection &to, std::string *error);
    struct Close {
        void operator()(sqlite3 *db) const;
    };
    explicit Connection(sqlite3 *db);
    // Opens `name` (a path, or a URI with SQLITE_OPEN_URI) with `flags`, gives it the copied
    // `image` when there is one, and reads its schema, which refuses a file that is not a
    // database before anything could be written to it.
    static std::optional<Connection>
    OpenFile(const std::string &path, const std::string &name, int flags, std::string *error,
             int *code = nullptr,
             std::optional<std::span<const std::byte>> image = std::nullopt);

    // Declared first so that it is destroyed last, after the statements that belong to it.
    std::shared_ptr<sqlite3> db_;
    std::map<std::string, Statement, std::less<>> cache_;
};

// A cached statement lent to one use. When the use ends the statement is reset and its parameters
// cleared, so it holds no snapshot of the database and no value of this use leaks into the next.
class CachedStatement {
  public:
    explicit CachedStatement(Statement *stmt) : stmt_(stmt) {}
    CachedStatement(const CachedStatement &) = delete;
    CachedStatement &operator=(const CachedStatement &) = delete;
    ~CachedStatement()
    {
        if (stmt_)
            stmt_->Reset();
    }

    explicit operator bool() const { return stmt_ != nullptr; }
    Statement *operator->() const { return stmt_; }

  private:
    Statement *stmt_;
};

} // namespace db
