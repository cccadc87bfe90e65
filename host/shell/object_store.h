// Stored desktop objects: one row per object (its class, title and folder) and the object's
// stored state, the values it saved under a class-name string and a key number. Lives in the
// desktop's database beside the user profile. Nothing is cached: every call asks the database.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/types.h"
#include "db/connection.h"

namespace shell {

using ObjectId = std::int64_t;

struct ObjectRecord {
    ObjectId id = 0;
    std::string className;
    std::string title;
    std::string folder;

    bool operator==(const ObjectRecord &) const = default;
};

// Values saved under (class-name string, key number), the bytes as they were given.
using SavedValues = std::map<std::pair<std::string, ULONG>, std::string>;

class ObjectStore
{
  public:
    // Opens the database file `path`, creating the object tables when they are missing. A file
    // that is not a database is refused and left as it is.
    static std::optional<ObjectStore> Open(const std::string &path, std::string *error);
    // The same on `conn`, a connection to the file `path` that is open already.
    static std::optional<ObjectStore> Open(const std::string &path, db::Connection conn,
                                           std::string *error);

    // Stores a new object and its state in one transaction and answers the id it got (the
    // record's own id is not looked at). Nothing on failure, with `error` saying why.
    std::optional<ObjectId> Add(const ObjectRecord &record, const SavedValues &values,
                                std::string *error);
    // Writes the stored object's row and replaces its whole stored state, in one transaction:
    // when any part fails, the stored object stays as it was and `error` says why. A save that
    // changes nothing commits nothing.
    bool Save(const ObjectRecord &record, const SavedValues &values, std::string *error);
    std::optional<std::pair<ObjectRecord, SavedValues>> Load(ObjectId id);
    std::vector<ObjectRecord> List();
    // Calls `each` with every object of `folder` and its stored state, lowest id first, read in
    // one pass while the store shows what it held when the first was read: what `each` loads is
    // of that moment too. `each` may take the state (move it away). False when the store could
    // not be read to the end.
    bool ForEachIn(const std::string &folder,
                   const std::function<void(const ObjectRecord &, SavedValues &)> &each);
    // The folders that objects are in, each once, in the order of their first object.
    std::optional<std::vector<std::string>> Folders();
    // The first object (lowest id) with this title.
    std::optional<ObjectRecord> FindByTitle(const std::string &title);
    // False when there was no such object.
    bool Delete(ObjectId id);
    // Moves every object and its state, with their ids and bytes, from tables of an earlier form
    // into tables of the current one, within the caller's write transaction, which keeps all or
    // nothing of it. False, with `error` saying why, when the caller should roll back.
    bool RebuildTables(std::string *error);

  private:
    explicit ObjectStore(db::Connection conn) : conn_(std::move(conn)) {}
    std::optional<ObjectId> InsertRow(const ObjectRecord &record);
    bool UpdateRow(const ObjectRecord &record, std::string *error);
    bool WriteValues(ObjectId id, const SavedValues &values);

    db::Connection conn_;
};

} // namespace shell
