// A module file's bytes: the ELF readers take the file's path, so the input is written to a
// scratch file first. Every reader of module files goes in Read() below.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "modules/elf_section.h"
#include "scratch_file.h"

namespace {

void Read(const std::string &path, std::size_t size)
{
    for (const char *name : {".wpres", ".text", ".shstrtab", ""}) {
        auto section = modules::ReadElfSection(path, name);
        if (section && section->size() > size)
            std::abort(); // a section cannot hold more than its file
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Read(fuzz::WriteScratchFile("module.so", data, size).string(), size);
    return 0;
}
