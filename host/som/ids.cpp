/*
 * Turns names into identifiers that are equal by address for equal text, and reads and compares
 * identifiers. Both somIdFromString and som::InternName go through Intern and its one table, while
 * the other two functions only follow the pointers they are given.
 */
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "som/som.h"
#include "som/som_host.h"
#include "spy/spy.h"

namespace {

// Interned names: one identifier per distinct name, for the life of the process.
struct IdTable {
    std::unordered_map<std::string, std::unique_ptr<somString>> ids;
    std::unordered_map<std::string, std::unique_ptr<char[]>> names;
};

IdTable &Table()
{
    // Never deleted, so identifiers still work while static destructors run at exit.
    static IdTable *table = new IdTable;
    return *table;
}

somId Intern(PCSZ name)
{
    auto &table = Table();
    auto [it, added] = table.ids.try_emplace(name);
    if (added) {
        auto text = std::make_unique<char[]>(std::strlen(name) + 1);
        std::strcpy(text.get(), name);
        // The identifier is the address of this separately allocated pointer, so growth of the
        // maps does not move it.
        it->second = std::make_unique<somString>(text.get());
        table.names.emplace(name, std::move(text));
    }
    return it->second.get();
}

} // namespace

const char *som::InternName(const char *name)
{
    return *Intern(name);
}

extern "C" somId somIdFromString(PCSZ name)
{
    return spy::Ret("somIdFromString", name ? Intern(name) : nullptr, {spy::Text(name)});
}

extern "C" PCSZ somStringFromId(somId id)
{
    return id ? *id : nullptr;
}

extern "C" BOOL somCompareIds(somId id1, somId id2)
{
    if (id1 == id2)
        return TRUE;
    // Identifiers from a library's constant data have other addresses, so their text decides.
    return id1 && id2 && *id1 && *id2 && std::strcmp(*id1, *id2) == 0;
}
