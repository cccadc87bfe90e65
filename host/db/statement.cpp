/*
 * Runs one prepared statement: values are bound, Step advances the run, the current row's columns
 * are read, and Reset readies it for another round. Each step's result also goes to the damage
 * record, so corruption met here counts for the whole file.
 */
#include "db/statement.h"

#include <sqlite3.h>

#include "db/damage.h"

namespace db {

void Statement::Finalize::operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }

Statement::Statement(sqlite3_stmt *stmt) : stmt_(stmt) {}

bool Statement::Bind(int index, std::string_view text)
{
    // A null pointer would bind NULL, and an empty text is a value.
    const char *chars = text.empty() ? "" : text.data();
    // SQLITE_TRANSIENT has SQLite copy the bytes during the call, so the caller's text need not
    // outlive it.
    return sqlite3_bind_text64(stmt_.get(), index, chars, text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

bool Statement::Bind(int index, std::span<const std::byte> blob)
{
    // An empty span may hold a null pointer, which would bind NULL.
    if (blob.empty())
        return sqlite3_bind_zeroblob(stmt_.get(), index, 0) == SQLITE_OK;
    return sqlite3_bind_blob64(stmt_.get(), index, blob.data(), blob.size(), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

bool Statement::Bind(int index, std::int64_t value)
{
    return sqlite3_bind_int64(stmt_.get(), index, value) == SQLITE_OK;
}

StepResult Statement::Step()
{
    int rc = sqlite3_step(stmt_.get());
    NoteResult(sqlite3_db_handle(stmt_.get()), rc);
    switch (rc) {
    case SQLITE_ROW:
        return StepResult::Row;
    case SQLITE_DONE:
        return StepResult::Done;
    default:
        return StepResult::Error;
    }
}

std::string_view Statement::TextColumn(int column)
{
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(stmt_.get(), column));
    if (!chars)
        return {};
    // The length is asked for after the text, since fetching the text may convert the value to
    // UTF-8 and change its size.
    return {chars, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column))};
}

std::span<const std::byte> Statement::BlobColumn(int column)
{
    const auto *bytes = static_cast<const std::byte *>(sqlite3_column_blob(stmt_.get(), column));
    if (!bytes)
        return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column))};
}

std::int64_t Statement::IntColumn(int column) { return sqlite3_column_int64(stmt_.get(), column); }

void Statement::Reset()
{
    sqlite3_reset(stmt_.get());
    // sqlite3_reset alone keeps the bindings, and a parameter left unbound would carry its old
    // value into the next run.
    sqlite3_clear_bindings(stmt_.get());
}

} // namespace db
