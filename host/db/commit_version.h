// What every connection to a database in write-ahead-log mode shares about its last commit: the
// header of the log's index (SQLite's documented "WAL-index header", kept twice at the start of the
// shared-memory index). Each commit, by any connection of any program, rewrites it before the
// commit returns, so an unchanged header means that nothing was committed since it was last read.
// Reading it is a few loads, much cheaper than the lock round trip of a read transaction.
//
// The index is read where the connection's own file has it mapped (SQLite's documented
// SQLITE_FCNTL_FILE_POINTER and xShmMap), never through a descriptor of our own: closing another
// descriptor of the index file would drop the locks SQLite holds on it for this process.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace db {

class Connection;

class CommitVersion {
  public:
    using Header = std::array<std::byte, 48>;

    // Follows the index of `conn`'s database; valid while `conn` is open. Nothing when the
    // database is not in write-ahead-log mode or its index is not mapped.
    static std::optional<CommitVersion> Of(Connection &conn);

    // The header as it stands, or nothing while a commit is rewriting it: the caller must then
    // read the database itself.
    std::optional<Header> Current() const;

  private:
    explicit CommitVersion(const volatile void *index) : index_(index) {}
    const volatile void *index_;
};

} // namespace db
