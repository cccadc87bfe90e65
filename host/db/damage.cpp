#include "db/damage.h"

#include <sqlite3.h>

#include <map>
#include <mutex>

namespace db {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, Damage> byFile;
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

} // namespace

void NoteResult(sqlite3 *db, int rc)
{
    int primary = rc & 0xFF;
    if (!db || (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB))
        return;
    Damage damage{FileOf(db), sqlite3_errstr(rc)};
    Registry &registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.byFile.try_emplace(damage.file, damage);
    if (!registry.first)
        registry.first = damage;
}

std::optional<Damage> DamageOf(sqlite3 *db)
{
    Registry &registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.byFile.find(FileOf(db));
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
