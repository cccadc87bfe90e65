// One profile file: entries named by application and key, one row each in the table `profile` of a
// database. Nothing is cached but prepared statements: every read asks the database.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "db/connection.h"

namespace profile {

class Store {
  public:
    // Opens the database file `path`, creating the profile table when it is missing.
    static std::optional<Store> Open(const std::string &path, std::string *error);

    // Copies the entry into `buffer` and returns its size when it fits. Otherwise (also for a
    // missing entry) nullopt and `buffer` is untouched.
    std::optional<std::size_t> Read(std::string_view app, std::string_view key,
                                    std::span<std::byte> buffer);
    std::optional<std::size_t> Size(std::string_view app, std::string_view key);
    bool Write(std::string_view app, std::string_view key, std::span<const std::byte> data);
    // False when there was no such entry.
    bool Remove(std::string_view app, std::string_view key);
    // Why the last Write or Remove failed, in SQLite's words; empty after one that succeeded or
    // found no entry to remove.
    const std::string &LastWriteError() const { return lastWriteError_; }

  private:
    explicit Store(db::Connection conn) : conn_(std::move(conn)) {}
    // Notes why a write failed, or that it did not; answers `written`.
    bool Written(bool written);

    db::Connection conn_;
    std::string lastWriteError_;
};

} // namespace profile
