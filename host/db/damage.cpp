/*
 * Keeps one process-wide record, behind one mutex, of the database files SQLite has reported as
 * damaged. Connections are counted in as they open and out as they close, results of calls pass
 * through NoteResult, and DamageOf answers for every connection with the same key. When a file's
 * count reaches zero its damage is dropped, while the process's first damage stays.
 */
#include "db/damage.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace db {
namespace {

// A file by its name; a database in memory is its connection's alone.
using FileKey = std::pair<std::string, const sqlite3 *>;

struct Registry {
    std::mutex mutex;
    std::map<FileKey, int> connections; // open connections to each file
    std::map<FileKey, Damage> byFile;
    std::optional<Damage> first;
};

Registry &TheRegistry()
{
    static Registry registry;
    return registry;
}

std::string FileOf(sqlite3 *db)
{
    const char *file = sqlite3_db_filename(db, "main");
    return file ? file : "";
}

// A database of no file, or a copy of a file's bytes in memory, which SQLite names after no file.
bool InMemory(sqlite3 *db, const std::string &file)
{
    sqlite3_vfs *vfs = nullptr;
    return file.empty() ||
           sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK ||
           !vfs || std::string_view(vfs->zName) == "memdb";
}

FileKey KeyOf(sqlite3 *db)
{
    std::string file = FileOf(db);
    // Connections to one file share the key {name, nullptr}; a database in memory adds its own
    // handle, so two with equal names stay apart.
    const sqlite3 *own = InMemory(db, file) ? db : nullptr;
    return {std::move(file), own};
}

} // namespace

void NoteOpened(sqlite3 *db)
{
    Registry &registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    ++registry.connections[KeyOf(db)];
}

void NoteClosing(sqlite3 *db)
{
    // The key is read from the handle, so this must run before the connection is closed.
    FileKey key = KeyOf(db);
    Registry &registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto open = registry.connections.find(key);
    if (open == registry.connections.end() || --open->second > 0)
        return;
    registry.connections.erase(open);
    registry.byFile.erase(key);
}

void NoteResult(sqlite3 *db, int rc)
{
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB, 267, gives 11,
    // SQLITE_CORRUPT.
    int primary = rc & 0xFF;
    if (!db || (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB))
        return;
    FileKey key = KeyOf(db);
    Damage damage{key.first, sqlite3_errstr(rc)};
    Registry &registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // An entry already there is kept, so a file reports its earliest damage.
    registry.byFile.try_emplace(std::move(key), damage);
    if (!registry.first)
        registry.first = damage;
}

std::optional<Damage> DamageOf(sqlite3 *db)
{
    FileKey key = KeyOf(db);
    Registry &registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.byFile.find(key);
    if (it == registry.byFile.end())
        return std::nullopt;
    return it->second;
}

std::optional<Damage> FirstDamage()
{
    Registry &registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.first;
}

} // namespace db
