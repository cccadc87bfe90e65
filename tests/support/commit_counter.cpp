/*
 * Detects commits by comparing SQLite's data version, read on a separate connection, with the
 * value seen at the previous call.
 */
#include "commit_counter.h"

#include <gtest/gtest.h>

#include <utility>

namespace wpt {

CommitCounter::CommitCounter(const std::string &database)
    : conn_(db::Connection::Open(database, nullptr))
{
    last_ = Version();
}

std::optional<std::int64_t> CommitCounter::Version()
{
    // Changes exactly when another connection commits.
    auto version = conn_ ? conn_->Prepare("PRAGMA data_version") : std::nullopt;
    if (!version || version->Step() != db::StepResult::Row)
        return std::nullopt;
    return version->IntColumn(0);
}

bool CommitCounter::CommittedSince()
{
    auto now = Version();
    if (!now || !last_)
        ADD_FAILURE() << "the database's data version cannot be read";
    // Stores the new version while comparing the old one, so several commits between two calls are
    // reported once, together.
    return std::exchange(last_, now) != now;
}

} // namespace wpt
