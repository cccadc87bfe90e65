// A prepared SQL statement. Values always reach SQL through bound parameters, never through the
// statement's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

struct sqlite3_stmt;

namespace db {

enum class StepResult { Row, Done, Error };

class Statement {
  public:
    explicit Statement(sqlite3_stmt *stmt);

    // Parameters are numbered from 1, as in the statement's text (?1, ?2, ...). Empty texts and
    // blobs are bound as empty values, never as NULL.
    bool Bind(int index, std::string_view text);
    bool Bind(int index, std::span<const std::byte> blob);
    bool Bind(int index, std::int64_t value);

    StepResult Step();

    // Columns of the current row, numbered from 0; valid until the next Step or Reset.
    std::string_view TextColumn(int column);
    std::span<const std::byte> BlobColumn(int column);
    std::int64_t IntColumn(int column);

    // Ends the statement's current run and clears its parameters. Until then a reading statement
    // keeps its snapshot of the database, so a statement must be reset before it is run again.
    void Reset();

  private:
    struct Finalize {
        void operator()(sqlite3_stmt *stmt) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

} // namespace db
