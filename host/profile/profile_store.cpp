#include "profile/profile_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "db/transaction.h"

namespace profile {
namespace {

constexpr const char *kCreateTable = "CREATE TABLE IF NOT EXISTS profile ("
                                     "app TEXT NOT NULL, key TEXT NOT NULL, data BLOB NOT NULL, "
                                     "PRIMARY KEY (app, key))";
// An entry's size, and its bytes only when they are at most ?3: an entry larger than the caller
// can take is never loaded (SQLite answers length() of a blob without reading it).
constexpr std::string_view kSelectData =
    "SELECT length(data), CASE WHEN length(data) <= ?3 THEN data END FROM profile"
    " WHERE app = ?1 AND key = ?2";
constexpr std::string_view kUpsert = "INSERT INTO profile (app, key, data) VALUES (?1, ?2, ?3) "
                                     "ON CONFLICT (app, key) DO UPDATE SET data = excluded.data";
constexpr std::string_view kDelete = "DELETE FROM profile WHERE app = ?1 AND key = ?2";

// Enough for every entry a desktop reads; a process that reads more starts over.
constexpr std::size_t kMaxEntries = 1024;

} // namespace

std::optional<Store> Store::Open(const std::string &path, std::string *error)
{
    auto conn = db::Connection::Open(path, error);
    if (!conn)
        return std::nullopt;
    return Open(path, std::move(*conn), error);
}

std::optional<Store> Store::Open(const std::string &path, db::Connection conn, std::string *error)
{
    if (!conn.Execute(kCreateTable)) {
        if (error)
            *error = path + ": " + conn.LastError();
        return std::nullopt;
    }
    auto version = db::CommitVersion::Of(conn);
    return Store(std::move(conn), std::move(version));
}

std::optional<Store::Entry> Store::ReadEntry(std::string_view app, std::string_view key,
                                             std::size_t wanted)
{
    auto stmt = conn_.Cached(kSelectData);
    if (!stmt || !stmt->Bind(1, app) || !stmt->Bind(2, key) ||
        !stmt->Bind(3, static_cast<std::int64_t>(std::min<std::size_t>(wanted, INT64_MAX))))
        return std::nullopt;
    switch (stmt->Step()) {
    case db::StepResult::Row: {
        Entry entry{true, static_cast<std::size_t>(stmt->IntColumn(0)), std::nullopt};
        if (entry.size <= wanted) {
            auto data = stmt->BlobColumn(1);
            entry.data.emplace(reinterpret_cast<const char *>(data.data()), data.size());
        }
        return entry;
    }
    case db::StepResult::Done:
        return Entry{};
    default:
        return std::nullopt;
    }
}

std::optional<Store::Entry> Store::Lookup(std::string_view app, std::string_view key,
                                          std::size_t wanted)
{
    // The version is read before the entry: a commit in between makes the next lookup read again.
    // Inside a transaction the connection may see its own uncommitted writes, which are not kept.
    std::optional<db::CommitVersion::Header> now;
    if (version_ && !conn_.InTransaction())
        now = version_->Current();
    if (!now)
        return ReadEntry(app, key, wanted);
    if (now != readAt_) {
        entries_.clear();
        readAt_ = now;
    }
    std::string name;
    name.reserve(app.size() + 1 + key.size());
    name.append(app).append(1, '\0').append(key);
    auto it = entries_.find(name);
    // An entry kept without its bytes is read again by a caller that can take them.
    if (it != entries_.end() &&
        (!it->second.found || it->second.data || it->second.size > wanted))
        return it->second;
    auto entry = ReadEntry(app, key, wanted);
    if (!entry)
        return entry;
    if (it != entries_.end()) {
        it->second = *entry;
    } else {
        if (entries_.size() >= kMaxEntries)
            entries_.clear();
        entries_.emplace(std::move(name), *entry);
    }
    return entry;
}

void Store::ForgetEntries()
{
    entries_.clear();
    readAt_.reset();
}

std::optional<std::size_t> Store::Read(std::string_view app, std::string_view key,
                                       std::span<std::byte> buffer)
{
    auto entry = Lookup(app, key, buffer.size());
    if (!entry || !entry->found || !entry->data)
        return std::nullopt;
    std::memcpy(buffer.data(), entry->data->data(), entry->data->size());
    return entry->data->size();
}

std::optional<std::size_t> Store::Size(std::string_view app, std::string_view key)
{
    auto entry = Lookup(app, key, 0);
    if (!entry || !entry->found)
        return std::nullopt;
    return entry->size;
}

bool Store::Written(bool written)
{
    lastWriteError_ = written ? std::string() : conn_.LastError();
    return written;
}

bool Store::Write(std::string_view app, std::string_view key, std::span<const std::byte> data)
{
    ForgetEntries();
    db::Transaction txn(conn_);
    if (!txn)
        return Written(false);
    {
        auto stmt = conn_.Cached(kUpsert);
        if (!stmt || !stmt->Bind(1, app) || !stmt->Bind(2, key) || !stmt->Bind(3, data) ||
            stmt->Step() != db::StepResult::Done)
            return Written(false);
    }
    return Written(txn.Commit());
}

bool Store::Remove(std::string_view app, std::string_view key)
{
    ForgetEntries();
    db::Transaction txn(conn_);
    if (!txn)
        return Written(false);
    {
        auto stmt = conn_.Cached(kDelete);
        if (!stmt || !stmt->Bind(1, app) || !stmt->Bind(2, key) ||
            stmt->Step() != db::StepResult::Done)
            return Written(false);
        if (conn_.Changes() == 0) {
            lastWriteError_.clear(); // nothing to remove is no failure to write
            return false;
        }
    }
    return Written(txn.Commit());
}

} // namespace profile
