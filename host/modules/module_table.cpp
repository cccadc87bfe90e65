// The loaded-module table: one entry per module file loaded through module services, holding the
// dynamic loader's handle, the file's canonical path, the count of loads not yet freed, and the
// module's resources once they have been asked for.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "modules/dos.h"
#include "modules/elf_section.h"
#include "modules/modules_host.h"
#include "modules/resource_format.h"
#include "modules/resources.h"

namespace modules {
namespace {

struct Module {
    void *dl = nullptr;
    const link_map *map = nullptr;
    std::string path;
    ULONG references = 0;
    std::unique_ptr<const ResourceSet> resources; // null until first asked for
};

// Each load and each free pairs with one dlopen and one dlclose, so the loader's own count
// always equals `references`; the loader calls run outside the lock because a module's
// constructors and destructors may load and free modules themselves.
struct Table {
    std::mutex mutex;
    std::map<HMODULE, Module> modules;
    HMODULE lastHandle = 0;

    HMODULE NewHandle()
    {
        do
            ++lastHandle;
        while (lastHandle == 0 || modules.contains(lastHandle));
        return lastHandle;
    }
};

Table &TheTable()
{
    static Table table;
    return table;
}

std::string Canonical(const std::string &path)
{
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(path, ec);
    return ec ? std::string() : canonical.string();
}

// The loader's message starts with the file it could not load ("<file>: <reason>"); that file
// may be one the module needs rather than the module itself.
std::string FailingFile(const char *message, const char *requested)
{
    std::string text = message ? message : "";
    std::size_t colon = text.find(": ");
    return colon == std::string::npos || colon == 0 ? requested : text.substr(0, colon);
}

// The resources embedded in the module's file; an unreadable or damaged section counts as none.
std::unique_ptr<const ResourceSet> ReadResources(const std::string &path)
{
    std::optional<std::vector<BYTE>> section = ReadElfSection(path, WPT_RESOURCE_SECTION);
    std::optional<ResourceSet> resources =
        section ? DecodeResources(*section) : std::optional<ResourceSet>();
    return std::make_unique<const ResourceSet>(resources ? std::move(*resources) : ResourceSet());
}

const ResourceSet *ResourcesOf(HMODULE hmod)
{
    Table &table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.modules.find(hmod);
    if (it == table.modules.end())
        return nullptr;
    if (!it->second.resources)
        it->second.resources = ReadResources(it->second.path);
    return it->second.resources.get();
}

// Resource identifiers are 16-bit; a wider id names no resource.
template <typename Map> const typename Map::mapped_type *Lookup(const Map &map, ULONG id)
{
    if (id > 0xFFFF)
        return nullptr;
    auto it = map.find(static_cast<USHORT>(id));
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

APIRET Load(const char *file, HMODULE &hmod, std::string &failName)
{
    hmod = 0;
    void *dl = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        failName = FailingFile(dlerror(), file);
        struct stat st;
        return stat(failName.c_str(), &st) == 0 ? ERROR_BAD_FORMAT : ERROR_FILE_NOT_FOUND;
    }
    link_map *map = nullptr;
    dlinfo(dl, RTLD_DI_LINKMAP, &map);

    Table &table = TheTable();
    std::lock_guard lock(table.mutex);
    for (auto &[handle, module] : table.modules) {
        if (module.dl == dl) {
            ++module.references;
            hmod = handle;
            return NO_ERROR;
        }
    }
    hmod = table.NewHandle();
    Module &module = table.modules[hmod];
    module.dl = dl;
    module.map = map;
    module.path = Canonical(map->l_name);
    module.references = 1;
    return NO_ERROR;
}

APIRET Free(HMODULE hmod)
{
    void *dl = nullptr;
    {
        Table &table = TheTable();
        std::lock_guard lock(table.mutex);
        auto it = table.modules.find(hmod);
        if (it == table.modules.end())
            return ERROR_INVALID_HANDLE;
        dl = it->second.dl;
        if (--it->second.references == 0)
            table.modules.erase(it);
    }
    dlclose(dl);
    return NO_ERROR;
}

APIRET QueryHandle(const char *file, HMODULE &hmod)
{
    hmod = 0;
    std::string path = Canonical(file);
    Table &table = TheTable();
    std::lock_guard lock(table.mutex);
    for (const auto &[handle, module] : table.modules) {
        if (!path.empty() && module.path == path) {
            hmod = handle;
            return NO_ERROR;
        }
    }
    return ERROR_MOD_NOT_FOUND;
}

APIRET QueryProcAddr(HMODULE hmod, const char *name, PFN &pfn)
{
    pfn = nullptr;
    Table &table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.modules.find(hmod);
    if (it == table.modules.end())
        return ERROR_INVALID_HANDLE;
    // The loader also searches the libraries a module uses; only the module's own exports count.
    void *address = dlsym(it->second.dl, name);
    Dl_info info;
    link_map *owner = nullptr;
    if (!address || !dladdr1(address, &info, reinterpret_cast<void **>(&owner), RTLD_DL_LINKMAP) ||
        owner != it->second.map)
        return ERROR_PROC_NOT_FOUND;
    pfn = reinterpret_cast<PFN>(address);
    return NO_ERROR;
}

APIRET QueryName(HMODULE hmod, std::string &path)
{
    Table &table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = table.modules.find(hmod);
    if (it == table.modules.end())
        return ERROR_INVALID_HANDLE;
    path = it->second.path;
    return NO_ERROR;
}

const std::string *FindString(HMODULE hmod, ULONG id)
{
    const ResourceSet *resources = ResourcesOf(hmod);
    return resources ? Lookup(resources->strings, id) : nullptr;
}

const DialogTemplate *FindDialog(HMODULE hmod, ULONG id)
{
    const ResourceSet *resources = ResourcesOf(hmod);
    return resources ? Lookup(resources->dialogs, id) : nullptr;
}

} // namespace modules
