#include "profile/profile_store.h"

#include <cstring>

#include "db/transaction.h"

namespace profile {
namespace {

constexpr const char *kCreateTable = "CREATE TABLE IF NOT EXISTS profile ("
                                     "app TEXT NOT NULL, key TEXT NOT NULL, data BLOB NOT NULL, "
                                     "PRIMARY KEY (app, key))";
constexpr std::string_view kSelectData = "SELECT data FROM profile WHERE app = ?1 AND key = ?2";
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

std::optional<Store::Entry> Store::ReadEntry(std::string_view app, std::string_view key)
{
    auto stmt = conn_.Cached(kSelectData);
    if (!stmt || !stmt->Bind(1, app) || !stmt->Bind(2, key))
        return std::nullopt;
    switch (stmt->Step()) {
    case db::StepResult::Row: {
        auto data = stmt->BlobColumn(0);
        return Entry{true, std::string(reinterpret_cast<const char *>(data.data()), data.size())};
    }
    case db::StepResult::Done:
        return Entry{};
    default:
        return std::nullopt;
    }
}

std::optional<Store::Entry> Store::Lookup(std::string_view app, std::string_view key)
{
    // The version is read before the entry: a commit in between makes the next lookup read again.
    // Inside a transaction the connection may see its own uncommitted writes, which are not kept.
    std::optional<db::CommitVersion::Header> now;
    if (version_ && !conn_.InTransaction())
        now = version_->Current();
    if (!now)
        return ReadEntry(app, key);
    if (now != readAt_) {
        entries_.clear();
        readAt_ = now;
    }
    std::string name;
    name.reserve(app.size() + 1 + key.size());
    name.append(app).append(1, '\0').append(key);
    if (auto it = entries_.find(name); it != entries_.end())
        return it->second;
    auto entry = ReadEntry(app, key);
    if (entry) {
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
    auto entry = Lookup(app, key);
    if (!entry || !entry->found || entry->data.size() > buffer.size())
        return std::nullopt;
    std::memcpy(buffer.data(), entry->data.data(), entry->data.size());
    return entry->data.size();
}

std::optional<std::size_t> Store::Size(std::string_view app, std::string_view key)
{
    auto entry = Lookup(app, key);
    if (!entry || !entry->found)
        return std::nullopt;
    return entry->data.size();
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
