// What every connection to a database in write-ahead-log mode shares about its last commit: the
// header of the log's index (SQLite's documented "WAL-index header", kept twice at the start of the
// `-shm` file). Each commit, by any connection of any program, rewrites it before the commit
// returns, so an unchanged header means that nothing was committed since it was last read. Reading
// it is a few loads from shared memory, much cheaper than the lock round trip of a read
// transaction.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace db {

class CommitVersion {
  public:
    using Header = std::array<std::byte, 48>;

    // Follows the index of the database at `databasePath`, which a connection of this process keeps
    // open (the index exists while any connection has the database open). Nothing when the index
    // cannot be opened.
    static std::optional<CommitVersion> Open(const std::string &databasePath);
    CommitVersion(CommitVersion &&other) noexcept;
    CommitVersion &operator=(CommitVersion &&other) noexcept;
    ~CommitVersion();

    // The header as it stands, or nothing while a commit is rewriting it or the index is not
    // ready: the caller must then read the database itself.
    std::optional<Header> Current() const;

  private:
    explicit CommitVersion(const void *index) : index_(index) {}
    const void *index_ = nullptr; // the index's first page, mapped shared and read-only
};

} // namespace db
