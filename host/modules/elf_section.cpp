#include "modules/elf_section.h"

#include <elf.h>

#include <bit>
#include <cstring>
#include <fstream>

namespace modules {
namespace {

constexpr unsigned char kNativeData =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// A file read by ranges; a range that is not wholly inside the file reads as nullopt.
class ElfFile
{
  public:
    explicit ElfFile(const std::string &path) : in_(path, std::ios::binary)
    {
        if (in_.seekg(0, std::ios::end))
            size_ = static_cast<std::uint64_t>(in_.tellg());
    }

    std::optional<std::vector<BYTE>> Read(std::uint64_t offset, std::uint64_t size)
    {
        if (!in_ || offset > size_ || size > size_ - offset)
            return std::nullopt;
        std::vector<BYTE> bytes(size);
        in_.seekg(static_cast<std::streamoff>(offset));
        if (!in_.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(size)))
            return std::nullopt;
        return bytes;
    }

  private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

// Record `index` of an array of records held in `bytes`, which the caller has sized to hold it.
template <typename Record> Record RecordAt(const std::vector<BYTE> &bytes, std::size_t index)
{
    Record record;
    std::memcpy(&record, bytes.data() + index * sizeof record, sizeof record);
    return record;
}

bool IsNativeElf64(const Elf64_Ehdr &header)
{
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == kNativeData &&
           header.e_ident[EI_VERSION] == EV_CURRENT && header.e_shentsize == sizeof(Elf64_Shdr);
}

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

std::optional<std::vector<BYTE>> ReadElfSection(const std::string &path, std::string_view name)
{
    ElfFile file(path);
    std::optional<std::vector<BYTE>> headerBytes = file.Read(0, sizeof(Elf64_Ehdr));
    if (!headerBytes)
        return std::nullopt;
    Elf64_Ehdr header = RecordAt<Elf64_Ehdr>(*headerBytes, 0);
    // Files with more sections than the header can count (extended numbering) are not modules
    // of this host; their counts fail these checks and they are read as having no section.
    if (!IsNativeElf64(header) || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;

    std::optional<std::vector<BYTE>> table =
        file.Read(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr));
    if (!table)
        return std::nullopt;

    Elf64_Shdr namesHeader = RecordAt<Elf64_Shdr>(*table, header.e_shstrndx);
    if (namesHeader.sh_type != SHT_STRTAB)
        return std::nullopt;
    std::optional<std::vector<BYTE>> names = file.Read(namesHeader.sh_offset, namesHeader.sh_size);
    if (!names)
        return std::nullopt;

    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr s = RecordAt<Elf64_Shdr>(*table, i);
        if (s.sh_type == SHT_PROGBITS && NameAt(*names, s.sh_name) == name)
            return file.Read(s.sh_offset, s.sh_size);
    }
    return std::nullopt;
}

} // namespace modules
