// Whether a database file got a commit, as a connection of its own sees the others' commits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/connection.h"

namespace wpt {

class CommitCounter {
  public:
    explicit CommitCounter(const std::string &database);
    // Whether any other connection committed since the last call (or since the counter was made).
    bool CommittedSince();

  private:
    std::optional<std::int64_t> Version();

    std::optional<db::Connection> conn_;
    std::optional<std::int64_t> last_;
};

} // namespace wpt
