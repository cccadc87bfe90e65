#include "desktop_schema.h"

#include <set>
#include <utility>

#include "base/printable_text.h"
#include "db/transaction.h"
#include "desktop_database.h"
#include "profile/profile_store.h"
#include "shell/object_store.h"

namespace desktop {
namespace {

// The index SQLite makes for a table's key or unique columns: part of its table, named by it.
constexpr std::string_view kAutoIndex = "sqlite_autoindex_";
constexpr std::string_view kSelectSchema = "SELECT type, name, tbl_name FROM sqlite_schema";

struct SchemaObject {
    std::string type;
    std::string name;
    std::string table;
};

std::optional<std::vector<SchemaObject>> ReadSchema(db::Connection &conn)
{
    std::vector<SchemaObject> objects;
    auto stmt = conn.Prepare(kSelectSchema);
    db::StepResult step = db::StepResult::Error;
    while (stmt && (step = stmt->Step()) == db::StepResult::Row)
        objects.push_back({std::string(stmt->TextColumn(0)), std::string(stmt->TextColumn(1)),
                           std::string(stmt->TextColumn(2))});
    if (step != db::StepResult::Done)
        return std::nullopt;
    return objects;
}

// The type and name of every schema object of a new desktop, made in memory by the same steps
// that make a desktop's file: its own tables, then the profile's and the objects', as opening a
// desktop adds them.
std::optional<std::set<std::pair<std::string, std::string>>> NewDesktopSchema(std::string &error)
{
    auto conn = db::Connection::OpenInMemory(&error);
    if (!conn)
        return std::nullopt;
    if (!WriteNewDesktop(*conn, "") || !profile::Store::Open(":memory:", conn->Share(), &error) ||
        !shell::ObjectStore::Open(":memory:", conn->Share(), &error)) {
        error = "cannot make a desktop's schema to compare with: " + conn->LastError();
        return std::nullopt;
    }
    auto objects = ReadSchema(*conn);
    if (!objects) {
        error = "cannot read a new desktop's schema: " + conn->LastError();
        return std::nullopt;
    }
    std::set<std::pair<std::string, std::string>> schema;
    for (SchemaObject &object : *objects)
        schema.emplace(std::move(object.type), std::move(object.name));
    return schema;
}

std::string Described(const SchemaObject &object)
{
    std::string described = object.type + " " + text::Quoted(object.name);
    if (object.type != "table" && object.table != object.name)
        described += " on " + text::Quoted(object.table);
    return described;
}

} // namespace

std::optional<std::vector<std::string>> ForeignSchemaObjects(db::Connection &conn,
                                                             std::string &error)
{
    static std::string failure;
    static const auto expected = NewDesktopSchema(failure);
    if (!expected) {
        error = failure;
        return std::nullopt;
    }
    db::ReadTransaction snapshot(conn);
    auto objects = ReadSchema(conn);
    if (!objects) {
        error = "cannot read the desktop's schema: " + conn.LastError();
        return std::nullopt;
    }
    std::vector<std::string> foreign;
    for (const SchemaObject &object : *objects)
        if (!expected->contains({object.type, object.name}) && !object.name.starts_with(kAutoIndex))
            foreign.push_back(Described(object));
    return foreign;
}

} // namespace desktop
