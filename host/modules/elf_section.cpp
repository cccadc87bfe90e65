/*
 * Finds a section by name through an ELF64 file's headers and reads its bytes from the image: the
 * file header leads to the section headers, these to the table of names, and NameAt picks each
 * name out of that table.
 */
#include "modules/elf_section.h"

#include <cstring>
#include <string>

namespace modules {
namespace {

// The null-terminated name at `offset` of the section-name table, if it is all inside the table.
std::optional<std::string_view> NameAt(const std::vector<BYTE> &names, std::uint64_t offset)
{
    if (offset >= names.size())
        return std::nullopt;
    const char *start = reinterpret_cast<const char *>(names.data()) + offset;
    const void *end = std::memchr(start, '\0', names.size() - offset);
    if (!end)
        return std::nullopt;
    return std::string_view(start, static_cast<const char *>(end) - start);
}

} // namespace

std::optional<std::vector<BYTE>> ReadElfSection(const ImageBytes &image, std::string_view name)
{
    std::string reason;
    std::optional<Elf64_Ehdr> header = ReadElfHeader(image, reason);
    if (!header)
        return std::nullopt;
    std::optional<std::vector<Elf64_Shdr>> sections = ReadSectionHeaders(image, *header, reason);
    // Without section headers the list is empty, so every index is out of range and is refused
    // here.
    if (!sections || header->e_shstrndx >= sections->size())
        return std::nullopt;

    const Elf64_Shdr &namesHeader = (*sections)[header->e_shstrndx];
    if (namesHeader.sh_type != SHT_STRTAB)
        return std::nullopt;
    std::optional<std::vector<BYTE>> names = image.Read(namesHeader.sh_offset, namesHeader.sh_size);
    if (!names)
        return std::nullopt;

    for (const Elf64_Shdr &s : *sections) {
        // A name that NameAt refuses is nullopt and equals no name, so its section is passed over;
        // the first match decides the result.
        if (s.sh_type == SHT_PROGBITS && NameAt(*names, s.sh_name) == name)
            return image.Read(s.sh_offset, s.sh_size);
    }
    return std::nullopt;
}

} // namespace modules
