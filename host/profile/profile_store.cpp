#include "profile/profile_store.h"

#include <algorithm>

#include "db/transaction.h"

namespace profile {
namespace {

constexpr const char *kCreateTable = "CREATE TABLE IF NOT EXISTS profile ("
                                     "app TEXT NOT NULL, key TEXT NOT NULL, data BLOB NOT NULL, "
                                     "PRIMARY KEY (app, key))";
constexpr std::string_view kSelectData = "SELECT data FROM profile WHERE app = ?1 AND key = ?2";
constexpr std::string_view kSelectSize =
    "SELECT length(data) FROM profile WHERE app = ?1 AND key = ?2";
constexpr std::string_view kUpsert = "INSERT INTO profile (app, key, data) VALUES (?1, ?2, ?3) "
                                     "ON CONFLICT (app, key) DO UPDATE SET data = excluded.data";
constexpr std::string_view kDelete = "DELETE FROM profile WHERE app = ?1 AND key = ?2";

} // namespace

std::optional<Store> Store::Open(const std::string &path, std::string *error)
{
    auto conn = db::Connection::Open(path, error);
    if (!conn)
        return std::nullopt;
    if (!conn->Execute(kCreateTable)) {
        if (error)
            *error = path + ": " + conn->LastError();
        return std::nullopt;
    }
    return Store(std::move(*conn));
}

std::optional<std::size_t> Store::Read(std::string_view app, std::string_view key,
                                       std::span<std::byte> buffer)
{
    auto stmt = conn_.Cached(kSelectData);
    if (!stmt || !stmt->Bind(1, app) || !stmt->Bind(2, key) || stmt->Step() != db::StepResult::Row)
        return std::nullopt;
    auto data = stmt->BlobColumn(0);
    if (data.size() > buffer.size())
        return std::nullopt;
    std::copy(data.begin(), data.end(), buffer.begin());
    return data.size();
}

std::optional<std::size_t> Store::Size(std::string_view app, std::string_view key)
{
    auto stmt = conn_.Cached(kSelectSize);
    if (!stmt || !stmt->Bind(1, app) || !stmt->Bind(2, key) || stmt->Step() != db::StepResult::Row)
        return std::nullopt;
    return static_cast<std::size_t>(stmt->IntColumn(0));
}

bool Store::Written(bool written)
{
    lastWriteError_ = written ? std::string() : conn_.LastError();
    return written;
}

bool Store::Write(std::string_view app, std::string_view key, std::span<const std::byte> data)
{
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
