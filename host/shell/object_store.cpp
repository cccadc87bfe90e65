#include "shell/object_store.h"

#include <cstddef>
#include <span>

#include "db/transaction.h"
#include "spy/spy.h"

namespace shell {
namespace {

// Deleting an object deletes its stored state with it. An id is never given twice, so that a
// process still holding a deleted object can never reach another under its id. The state is kept
// in the order of its key, so that an object's values lie together and are read in one seek.
constexpr const char *kForeignKeys = "PRAGMA foreign_keys = ON";
constexpr const char *kTables =
    "CREATE TABLE IF NOT EXISTS objects ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " class TEXT NOT NULL,"
    " title TEXT NOT NULL,"
    " folder TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS object_state ("
    " object INTEGER NOT NULL REFERENCES objects (id) ON DELETE CASCADE,"
    " class TEXT NOT NULL,"
    " key INTEGER NOT NULL,"
    " value BLOB NOT NULL,"
    " PRIMARY KEY (object, class, key)) WITHOUT ROWID";
// Objects are found by title and listed by folder without reading every row. A desktop made
// before the indexes existed gets them from the first process that can write to it; until then
// every lookup is answered all the same, by reading the rows.
constexpr const char *kIndexes = "CREATE INDEX IF NOT EXISTS objects_by_title ON objects (title);"
                                 "CREATE INDEX IF NOT EXISTS objects_by_folder ON objects (folder)";
// Tables of an earlier form (ids given again, the state in the order it was written) are moved
// aside, the current ones made, the rows copied with their ids and bytes, and the old ones
// dropped: the state first, as it refers to the objects.
constexpr const char *kMoveAside = "DROP INDEX IF EXISTS objects_by_title;"
                                   "DROP INDEX IF EXISTS objects_by_folder;"
                                   "ALTER TABLE object_state RENAME TO object_state_before;"
                                   "ALTER TABLE objects RENAME TO objects_before";
constexpr const char *kCopyAndDrop =
    "INSERT INTO objects (id, class, title, folder)"
    " SELECT id, class, title, folder FROM objects_before ORDER BY id;"
    "INSERT INTO object_state (object, class, key, value)"
    " SELECT object, class, key, value FROM object_state_before ORDER BY object, class, key;"
    "DROP TABLE object_state_before;"
    "DROP TABLE objects_before";
constexpr std::string_view kInsertObject =
    "INSERT INTO objects (class, title, folder) VALUES (?1, ?2, ?3) RETURNING id";
constexpr std::string_view kUpdateObject =
    "UPDATE objects SET class = ?2, title = ?3, folder = ?4 WHERE id = ?1";
constexpr std::string_view kDeleteValues = "DELETE FROM object_state WHERE object = ?1";
constexpr std::string_view kInsertValue =
    "INSERT INTO object_state (object, class, key, value) VALUES (?1, ?2, ?3, ?4)";
// One statement reads the rows and their state from the same snapshot, each value a row; an
// object without stored values gives one row whose column 4 is 0.
constexpr std::string_view kSelectObject =
    "SELECT o.id, o.class, o.title, o.folder, s.object IS NOT NULL, s.class, s.key, s.value"
    " FROM objects o LEFT JOIN object_state s ON s.object = o.id WHERE o.id = ?1";
constexpr std::string_view kSelectAll = "SELECT id, class, title, folder FROM objects ORDER BY id";
constexpr std::string_view kSelectIn =
    "SELECT o.id, o.class, o.title, o.folder, s.object IS NOT NULL, s.class, s.key, s.value"
    " FROM objects o LEFT JOIN object_state s ON s.object = o.id WHERE o.folder = ?1"
    " ORDER BY o.id";
// Each folder is found by one seek in the index of folders, past the one before it, and placed
// by its first object, found by one more: the folders of a desktop of any size are read in the
// time of their number.
constexpr std::string_view kSelectFolders =
    "WITH RECURSIVE f (folder) AS ("
    " SELECT min(folder) FROM objects"
    " UNION ALL SELECT (SELECT min(folder) FROM objects WHERE folder > f.folder) FROM f"
    " WHERE f.folder IS NOT NULL)"
    " SELECT folder FROM f WHERE folder IS NOT NULL"
    " ORDER BY (SELECT min(id) FROM objects WHERE objects.folder = f.folder)";
constexpr std::string_view kSelectByTitle =
    "SELECT id, class, title, folder FROM objects WHERE title = ?1 ORDER BY id LIMIT 1";
constexpr std::string_view kDeleteObject = "DELETE FROM objects WHERE id = ?1";

ObjectRecord RecordOf(const db::CachedStatement &stmt)
{
    return {stmt->IntColumn(0), std::string(stmt->TextColumn(1)), std::string(stmt->TextColumn(2)),
            std::string(stmt->TextColumn(3))};
}

// The stored value in columns 5 to 7 of a row of kSelectObject or kSelectIn, if the row has one.
void AddValueOf(const db::CachedStatement &stmt, SavedValues &values)
{
    if (stmt->IntColumn(4) == 0)
        return;
    auto bytes = stmt->BlobColumn(7);
    values[{std::string(stmt->TextColumn(5)), static_cast<ULONG>(stmt->IntColumn(6))}] =
        std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

std::span<const std::byte> BytesOf(const std::string &value)
{
    return std::as_bytes(std::span(value.data(), value.size()));
}

} // namespace

std::optional<ObjectStore> ObjectStore::Open(const std::string &path, std::string *error)
{
    auto conn = db::Connection::Open(path, error);
    if (!conn)
        return std::nullopt;
    return Open(path, std::move(*conn), error);
}

std::optional<ObjectStore> ObjectStore::Open(const std::string &path, db::Connection conn,
                                             std::string *error)
{
    if (!conn.Execute(kForeignKeys) || !conn.Execute(kTables)) {
        if (error)
            *error = path + ": " + conn.LastError();
        return std::nullopt;
    }
    // Not needed for a right answer: a file that cannot take them now is worked on without them.
    conn.Execute(kIndexes);
    return ObjectStore(std::move(conn));
}

std::optional<ObjectId> ObjectStore::InsertRow(const ObjectRecord &record)
{
    auto stmt = conn_.Cached(kInsertObject);
    if (!stmt || !stmt->Bind(1, record.className) || !stmt->Bind(2, record.title) ||
        !stmt->Bind(3, record.folder) || stmt->Step() != db::StepResult::Row)
        return std::nullopt;
    ObjectId id = stmt->IntColumn(0);
    if (stmt->Step() != db::StepResult::Done)
        return std::nullopt;
    return id;
}

bool ObjectStore::UpdateRow(const ObjectRecord &record, std::string *error)
{
    auto stmt = conn_.Cached(kUpdateObject);
    if (!stmt || !stmt->Bind(1, record.id) || !stmt->Bind(2, record.className) ||
        !stmt->Bind(3, record.title) || !stmt->Bind(4, record.folder) ||
        stmt->Step() != db::StepResult::Done) {
        if (error)
            *error = "cannot store object " + std::to_string(record.id) + ": " + conn_.LastError();
        return false;
    }
    if (conn_.Changes() != 1) {
        if (error)
            *error = "object " + std::to_string(record.id) + " is no longer stored";
        return false;
    }
    return true;
}

bool ObjectStore::WriteValues(ObjectId id, const SavedValues &values)
{
    {
        auto stmt = conn_.Cached(kDeleteValues);
        if (!stmt || !stmt->Bind(1, id) || stmt->Step() != db::StepResult::Done)
            return false;
    }
    for (const auto &[name, value] : values) {
        // Fault injection stops a save halfway, after the old state is gone.
        if (spy::ShouldFail("WriteObjectState"))
            return false;
        auto stmt = conn_.Cached(kInsertValue);
        if (!stmt || !stmt->Bind(1, id) || !stmt->Bind(2, name.first) ||
            !stmt->Bind(3, std::int64_t{name.second}) || !stmt->Bind(4, BytesOf(value)) ||
            stmt->Step() != db::StepResult::Done)
            return false;
    }
    return true;
}

std::optional<ObjectId> ObjectStore::Add(const ObjectRecord &record, const SavedValues &values,
                                         std::string *error)
{
    auto fail = [&](const std::string &why) -> std::optional<ObjectId> {
        if (error)
            *error = why + ": " + conn_.LastError();
        return std::nullopt;
    };
    db::Transaction txn(conn_);
    if (!txn)
        return fail("cannot write the object store");
    auto id = InsertRow(record);
    if (!id)
        return fail("cannot store a new object");
    if (!WriteValues(*id, values) || !txn.Commit())
        return fail("cannot store the state of the new object");
    return id;
}

bool ObjectStore::Save(const ObjectRecord &record, const SavedValues &values, std::string *error)
{
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why + ": " + conn_.LastError();
        return false;
    };
    db::Transaction txn(conn_);
    if (!txn)
        return fail("cannot write the object store");
    // What is stored is durable already; writing it again would only sync the disk once more.
    if (auto stored = Load(record.id);
        stored && stored->first == record && stored->second == values)
        return true;
    if (!UpdateRow(record, error))
        return false;
    if (!WriteValues(record.id, values) || !txn.Commit())
        return fail("cannot store the state of object " + std::to_string(record.id));
    return true;
}

std::optional<std::pair<ObjectRecord, SavedValues>> ObjectStore::Load(ObjectId id)
{
    auto stmt = conn_.Cached(kSelectObject);
    if (!stmt || !stmt->Bind(1, id))
        return std::nullopt;
    std::optional<std::pair<ObjectRecord, SavedValues>> object;
    db::StepResult step;
    while ((step = stmt->Step()) == db::StepResult::Row) {
        if (!object)
            object.emplace(RecordOf(stmt), SavedValues{});
        AddValueOf(stmt, object->second);
    }
    if (step != db::StepResult::Done)
        return std::nullopt;
    return object;
}

std::vector<ObjectRecord> ObjectStore::List()
{
    std::vector<ObjectRecord> records;
    auto stmt = conn_.Cached(kSelectAll);
    while (stmt && stmt->Step() == db::StepResult::Row)
        records.push_back(RecordOf(stmt));
    return records;
}

bool ObjectStore::ForEachIn(
    const std::string &folder,
    const std::function<void(const ObjectRecord &, SavedValues &)> &each)
{
    db::ReadTransaction snapshot(conn_);
    auto stmt = conn_.Cached(kSelectIn);
    if (!stmt || !stmt->Bind(1, folder))
        return false;
    // The rows of an object follow one another; it is handed on when the next one begins.
    std::optional<ObjectRecord> record;
    SavedValues values;
    db::StepResult step;
    while ((step = stmt->Step()) == db::StepResult::Row) {
        if (!record || record->id != stmt->IntColumn(0)) {
            if (record)
                each(*record, values);
            record = RecordOf(stmt);
            values.clear();
        }
        AddValueOf(stmt, values);
    }
    if (step != db::StepResult::Done)
        return false;
    if (record)
        each(*record, values);
    return true;
}

std::optional<std::vector<std::string>> ObjectStore::Folders()
{
    std::vector<std::string> folders;
    auto stmt = conn_.Cached(kSelectFolders);
    db::StepResult step = db::StepResult::Error;
    while (stmt && (step = stmt->Step()) == db::StepResult::Row)
        folders.emplace_back(stmt->TextColumn(0));
    if (step != db::StepResult::Done)
        return std::nullopt;
    return folders;
}

std::optional<ObjectRecord> ObjectStore::FindByTitle(const std::string &title)
{
    auto stmt = conn_.Cached(kSelectByTitle);
    if (!stmt || !stmt->Bind(1, title) || stmt->Step() != db::StepResult::Row)
        return std::nullopt;
    return RecordOf(stmt);
}

bool ObjectStore::RebuildTables(std::string *error)
{
    if (!conn_.InWriteTransaction() || !conn_.Execute(kMoveAside) || !conn_.Execute(kTables) ||
        !conn_.Execute(kCopyAndDrop) || !conn_.Execute(kIndexes)) {
        if (error)
            *error = conn_.InWriteTransaction() ? conn_.LastError() : "no write transaction";
        return false;
    }
    return true;
}

bool ObjectStore::Delete(ObjectId id)
{
    db::Transaction txn(conn_);
    if (!txn)
        return false;
    {
        auto stmt = conn_.Cached(kDeleteObject);
        if (!stmt || !stmt->Bind(1, id) || stmt->Step() != db::StepResult::Done ||
            conn_.Changes() == 0)
            return false;
    }
    return txn.Commit();
}

} // namespace shell
