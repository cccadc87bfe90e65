// One profile file: entries named by application and key, one row each in the table `profile` of a
// database. A read sees every write committed before it, by any process or program: entries read
// are kept only as long as the database's commit version says that nothing was committed since.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "db/commit_version.h"
#include "db/connection.h"

namespace profile {

class Store {
  public:
    // Opens the database file `path`, creating the profile table when it is missing.
    static std::optional<Store> Open(const std::string &path, std::string *error);
    // The same on `conn`, a connection to the file `path` that is open already: a write of the
    // profile made inside a transaction of that connection is committed with it.
    static std::optional<Store> Open(const std::string &path, db::Connection conn,
                                     std::string *error);

    // Copies the entry into `buffer` and returns its size when it fits. Otherwise (also for a
    // missing entry) nullopt and `buffer` is untouched. An entry that does not fit is not read.
    std::optional<std::size_t> Read(std::string_view app, std::string_view key,
                                    std::span<std::byte> buffer);
    std::optional<std::size_t> Size(std::string_view app, std::string_view key);
    // Durable when it returns. Writing the bytes the entry holds already commits nothing: SQLite
    // does not rewrite a row whose new contents equal its old.
    bool Write(std::string_view app, std::string_view key, std::span<const std::byte> data);
    // False when there was no such entry.
    bool Remove(std::string_view app, std::string_view key);
    // Why the last Write or Remove failed, in SQLite's words; empty after one that succeeded or
    // found no entry to remove.
    const std::string &LastWriteError() const { return lastWriteError_; }

  private:
    Store(db::Connection conn, std::optional<db::CommitVersion> version)
        : conn_(std::move(conn)), version_(std::move(version))
    {
    }
    struct Entry {
        bool found = false;
        std::size_t size = 0;
        std::optional<std::string> data; // read only when it was wanted and no larger
    };
    // The entry as stored now, with its bytes when there are at most `wanted` of them: kept from
    // an earlier read while nothing was committed since, or else read from the database. Nothing
    // when the database cannot be read.
    std::optional<Entry> Lookup(std::string_view app, std::string_view key, std::size_t wanted);
    std::optional<Entry> ReadEntry(std::string_view app, std::string_view key, std::size_t wanted);
    void ForgetEntries();
    // Notes why a write failed, or that it did not; answers `written`.
    bool Written(bool written);

    db::Connection conn_;
    std::string lastWriteError_;
    std::optional<db::CommitVersion> version_;
    std::optional<db::CommitVersion::Header> readAt_; // the version `entries_` were read at
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace profile
