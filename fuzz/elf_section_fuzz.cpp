// A module file's bytes: the check that a file is a well-formed module and the section reader,
// on the bytes in memory. Every reader of module files goes in Read() below.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "modules/elf_image.h"
#include "modules/elf_section.h"

namespace {

void Read(const modules::ImageBytes &image, std::size_t size)
{
    std::string reason;
    modules::CheckModuleImage(image, reason);
    for (const char *name : {".wpres", ".text", ".shstrtab", ""}) {
        auto section = modules::ReadElfSection(image, name);
        if (section && section->size() > size)
            std::abort(); // a section cannot hold more than its file
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Read(modules::MemoryImage(std::span(reinterpret_cast<const BYTE *>(data), size)), size);
    return 0;
}
