// The loaded-module table: one entry per module file loaded through module services, holding the
// dynamic loader's handle, the file's canonical path and open descriptor, the count of loads not
// yet freed, and the module's resources once they have been asked for.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "modules/dos.h"
#include "modules/elf_image.h"
#include "modules/elf_section.h"
#include "modules/module_trust.h"
#include "modules/modules_host.h"
#include "modules/resource_format.h"
#include "modules/resources.h"

namespace modules {
namespace {

// An open file descriptor, closed with its owner.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    int Get() const { return fd_; }
    // The name the loader is given for the file open on this descriptor.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_;
};

struct Module {
    void *dl = nullptr;
    const link_map *map = nullptr;
    std::string path;
    dev_t device = 0; // the file's identity: the same file by any path is the same module
    ino_t inode = 0;
    // The file as it was checked and loaded, whatever happens to its path since. The loader knows
    // the module by these descriptors' names (one more for each time it found the module again
    // under another), so they stay open while the loader may keep the module: a closed number
    // would be opened again for another file, which the loader would take for this module.
    std::vector<Descriptor> names;
    ULONG references = 0;
    ULONG opens = 0;                              // dlopen calls that answered this module
    std::unique_ptr<const ResourceSet> resources; // null until first asked for
};

// A file loaded again is found by its identity and counted without asking the loader; each
// dlopen that answered a module is paired with a dlclose when its last reference is freed. The
// loader calls run outside the lock because a module's constructors and destructors may load and
// free modules themselves.
struct Table {
    std::mutex mutex;
    std::map<HMODULE, Module> modules;
    // Names of modules freed that the loader keeps mapped all the same (a library with unique
    // symbols is never unloaded).
    std::vector<Descriptor> stillMapped;
    HMODULE lastHandle = 0;

    // The handle of the module loaded from this file; 0 when there is none.
    HMODULE FindFile(dev_t device, ino_t inode) const
    {
        for (const auto &[handle, module] : modules)
            if (module.device == device && module.inode == inode)
                return handle;
        return 0;
    }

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
// may be one the module needs rather than the module itself, which the loader knows by `loaded`.
void ExplainLoaderFailure(const char *message, const std::string &loaded, const char *requested,
                          std::string &failName, std::string &reason)
{
    std::string text = message ? message : "";
    std::size_t colon = text.find(": ");
    failName = colon == std::string::npos || colon == 0 ? loaded : text.substr(0, colon);
    reason = colon == std::string::npos ? text : text.substr(colon + 2);
    if (failName == loaded)
        failName = requested;
}

// The file opened once, so that what is checked is what the loader maps, and loaded only when no
// one but this user or root could have put it there (see module_trust.h). A file name without a
// slash is left to the loader to find on the library search path, as it finds every library a
// module needs.
APIRET OpenModuleFile(const char *file, Descriptor &fd, struct stat &st, std::string &reason)
{
    // Not blocking: opening a named pipe would otherwise wait for a writer.
    fd = Descriptor(open(file, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        int error = errno;
        reason = std::strerror(error);
        if (error == ENOENT || error == ENOTDIR)
            return ERROR_FILE_NOT_FOUND;
        return error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_BAD_FORMAT;
    }
    if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        return ERROR_BAD_FORMAT;
    }
    reason = ModuleTrustProblem(fd.Get(), st);
    return reason.empty() ? NO_ERROR : ERROR_ACCESS_DENIED;
}

// The resources embedded in the module's file; an unreadable or damaged section counts as none.
// A module the loader found on the search path is read from the file it found.
std::unique_ptr<const ResourceSet> ReadResources(const Module &module)
{
    Descriptor found;
    if (module.names.empty())
        found = Descriptor(open(module.path.c_str(), O_RDONLY | O_CLOEXEC));
    const Descriptor &file = module.names.empty() ? found : module.names.front();
    std::optional<std::vector<BYTE>> section =
        ReadElfSection(FileImage(file.Get()), WPT_RESOURCE_SECTION);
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
        it->second.resources = ReadResources(it->second);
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

APIRET Load(const char *file, HMODULE &hmod, std::string &failName, std::string *why)
{
    hmod = 0;
    std::string unasked;
    std::string &reason = why ? *why : unasked;
    reason.clear();
    Table &table = TheTable();
    Descriptor fd;
    struct stat st {};
    std::string loaded = file;
    if (std::strchr(file, '/')) {
        APIRET rc = OpenModuleFile(file, fd, st, reason);
        if (rc == NO_ERROR) {
            std::lock_guard lock(table.mutex);
            if (HMODULE loadedAlready = table.FindFile(st.st_dev, st.st_ino)) {
                ++table.modules[loadedAlready].references;
                hmod = loadedAlready;
                return NO_ERROR;
            }
        }
        if (rc == NO_ERROR && !CheckModuleImage(FileImage(fd.Get()), reason))
            rc = ERROR_BAD_FORMAT;
        if (rc != NO_ERROR) {
            failName = file;
            return rc;
        }
        loaded = fd.Path();
    }
    void *dl = dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        ExplainLoaderFailure(dlerror(), loaded, file, failName, reason);
        return stat(failName.c_str(), &st) == 0 ? ERROR_BAD_FORMAT : ERROR_FILE_NOT_FOUND;
    }
    link_map *map = nullptr;
    dlinfo(dl, RTLD_DI_LINKMAP, &map);

    std::lock_guard lock(table.mutex);
    for (auto &[handle, module] : table.modules) {
        if (module.dl == dl) {
            ++module.references;
            ++module.opens;
            if (fd.Get() >= 0)
                module.names.push_back(std::move(fd));
            hmod = handle;
            return NO_ERROR;
        }
    }
    hmod = table.NewHandle();
    Module &module = table.modules[hmod];
    module.dl = dl;
    module.map = map;
    // The descriptor's name leads to the file that was opened, even if its path changed since.
    module.path = Canonical(fd.Get() >= 0 ? fd.Path() : map->l_name);
    if (fd.Get() >= 0 || stat(module.path.c_str(), &st) == 0) {
        module.device = st.st_dev;
        module.inode = st.st_ino;
    }
    if (fd.Get() >= 0)
        module.names.push_back(std::move(fd));
    module.references = 1;
    module.opens = 1;
    return NO_ERROR;
}

APIRET Free(HMODULE hmod)
{
    void *dl = nullptr;
    ULONG opens = 0;
    std::vector<Descriptor> names;
    Table &table = TheTable();
    {
        std::lock_guard lock(table.mutex);
        auto it = table.modules.find(hmod);
        if (it == table.modules.end())
            return ERROR_INVALID_HANDLE;
        if (--it->second.references > 0)
            return NO_ERROR;
        dl = it->second.dl;
        opens = it->second.opens;
        names = std::move(it->second.names);
        table.modules.erase(it);
    }
    for (ULONG i = 0; i < opens; ++i)
        dlclose(dl);
    if (names.empty())
        return NO_ERROR;
    if (void *kept = dlopen(names.front().Path().c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(kept);
        std::lock_guard lock(table.mutex);
        for (Descriptor &name : names)
            table.stillMapped.push_back(std::move(name));
    }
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
