#include "modules/elf_image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace modules {
namespace {

constexpr unsigned char kNativeData =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

#if defined(__x86_64__)
constexpr Elf64_Half kNativeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kNativeMachine = EM_AARCH64;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr Elf64_Half kNativeMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr Elf64_Half kNativeMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr Elf64_Half kNativeMachine = EM_S390;
#else
#error "the ELF machine of this host is not known"
#endif

// A real module's dynamic section holds a few dozen entries; a larger one is damage, and reading
// it whole would let a damaged header decide how much memory a check takes.
constexpr std::uint64_t kMaxDynamicSize = 1 << 20;

// Whether [offset, offset + size) lies inside [0, limit), without overflowing.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t limit)
{
    return offset <= limit && size <= limit - offset;
}

// Why the range of `what` is not inside the file of `fileSize` bytes.
std::string Outside(const std::string &what, std::uint64_t offset, std::uint64_t size,
                    std::uint64_t fileSize)
{
    if (offset > UINT64_MAX - size)
        return what + " lies outside the file";
    return "the file is cut short: it has " + std::to_string(fileSize) + " bytes, too few for " +
           what + " (up to byte " + std::to_string(offset + size) + ")";
}

// `count` records read from `offset`, or nullopt with `reason` when they are not in the image.
template <typename Record>
std::optional<std::vector<Record>> ReadRecords(const ImageBytes &image, std::uint64_t offset,
                                               std::uint64_t count, const std::string &what,
                                               std::string &reason)
{
    std::uint64_t size = count * sizeof(Record); // counts are 16-bit or bounded: no overflow
    std::optional<std::vector<BYTE>> bytes = image.Read(offset, size);
    if (!bytes) {
        reason = Outside(what, offset, size, image.Size());
        return std::nullopt;
    }
    std::vector<Record> records(count);
    if (size > 0) // an empty range has no data pointer to copy from
        std::memcpy(records.data(), bytes->data(), size);
    return records;
}

std::optional<std::vector<Elf64_Phdr>>
ReadProgramHeaders(const ImageBytes &image, const Elf64_Ehdr &header, std::string &reason)
{
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM) {
        reason = "it has no usable program headers";
        return std::nullopt;
    }
    return ReadRecords<Elf64_Phdr>(image, header.e_phoff, header.e_phnum, "its program headers",
                                   reason);
}

bool CheckLoadableSegment(const Elf64_Phdr &segment, std::size_t index, std::uint64_t fileSize,
                          std::string &reason)
{
    std::string what = "loadable segment " + std::to_string(index);
    if (!Inside(segment.p_offset, segment.p_filesz, fileSize))
        reason = Outside(what, segment.p_offset, segment.p_filesz, fileSize);
    else if (segment.p_filesz > segment.p_memsz)
        reason = what + " holds more bytes in the file than in memory";
    else if (segment.p_align > 1 &&
             (!std::has_single_bit(segment.p_align) ||
              segment.p_offset % segment.p_align != segment.p_vaddr % segment.p_align))
        reason = what + " is not aligned";
    else
        return true;
    return false;
}

// Whether [address, address + size) lies in one loadable segment: in its bytes from the file
// when `fromFile`, else anywhere in its memory.
bool InLoadedMemory(const std::vector<Elf64_Phdr> &loads, std::uint64_t address, std::uint64_t size,
                    bool fromFile)
{
    return std::any_of(loads.begin(), loads.end(), [&](const Elf64_Phdr &segment) {
        return address >= segment.p_vaddr && Inside(address - segment.p_vaddr, size,
                                                    fromFile ? segment.p_filesz : segment.p_memsz);
    });
}

// Entries of the dynamic section whose value is an address the loader reads from or jumps to.
bool IsAddressTag(Elf64_Sxword tag)
{
    switch (tag) {
    case DT_HASH:
    case DT_GNU_HASH:
    case DT_STRTAB:
    case DT_SYMTAB:
    case DT_RELA:
    case DT_REL:
    case DT_JMPREL:
    case DT_INIT:
    case DT_FINI:
    case DT_INIT_ARRAY:
    case DT_FINI_ARRAY:
    case DT_VERSYM:
    case DT_VERDEF:
    case DT_VERNEED:
        return true;
    default:
        return false;
    }
}

// The dynamic section is read by the loader from the mapped segments, and the addresses in it are
// followed there, so all of them must lie in what is mapped from the file.
bool CheckDynamicSection(const ImageBytes &image, const std::vector<Elf64_Phdr> &segments,
                         const std::vector<Elf64_Phdr> &loads, std::string &reason)
{
    auto dynamic = std::find_if(segments.begin(), segments.end(),
                                [](const Elf64_Phdr &s) { return s.p_type == PT_DYNAMIC; });
    if (dynamic == segments.end()) {
        reason = "it has no dynamic section";
        return false;
    }
    if (dynamic->p_filesz > kMaxDynamicSize) {
        reason = "its dynamic section is too large to be real";
        return false;
    }
    if (!InLoadedMemory(loads, dynamic->p_vaddr, dynamic->p_filesz, true)) {
        reason = "its dynamic section is not in a loadable segment";
        return false;
    }
    auto entries =
        ReadRecords<Elf64_Dyn>(image, dynamic->p_offset, dynamic->p_filesz / sizeof(Elf64_Dyn),
                               "its dynamic section", reason);
    if (!entries)
        return false;
    for (const Elf64_Dyn &entry : *entries) {
        if (entry.d_tag == DT_NULL)
            return true;
        if (IsAddressTag(entry.d_tag) && !InLoadedMemory(loads, entry.d_un.d_ptr, 1, false)) {
            reason = "its dynamic section points outside the loadable segments";
            return false;
        }
    }
    reason = "its dynamic section has no end";
    return false;
}

} // namespace

std::optional<std::vector<BYTE>> MemoryImage::Read(std::uint64_t offset, std::uint64_t size) const
{
    if (!Inside(offset, size, bytes_.size()))
        return std::nullopt;
    return std::vector<BYTE>(bytes_.begin() + offset, bytes_.begin() + offset + size);
}

FileImage::FileImage(int fd) : fd_(fd)
{
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        size_ = static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::vector<BYTE>> FileImage::Read(std::uint64_t offset, std::uint64_t size) const
{
    if (!Inside(offset, size, size_))
        return std::nullopt;
    std::vector<BYTE> bytes(size);
    for (std::uint64_t done = 0; done < size;) {
        ssize_t n = pread(fd_, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::uint64_t>(n);
    }
    return bytes;
}

std::optional<Elf64_Ehdr> ReadElfHeader(const ImageBytes &image, std::string &reason)
{
    if (image.Size() == 0) {
        reason = "the file is empty";
        return std::nullopt;
    }
    std::optional<std::vector<BYTE>> magic = image.Read(0, SELFMAG);
    if (!magic || std::memcmp(magic->data(), ELFMAG, SELFMAG) != 0) {
        reason = "not an ELF file";
        return std::nullopt;
    }
    auto header = ReadRecords<Elf64_Ehdr>(image, 0, 1, "its ELF header", reason);
    if (!header)
        return std::nullopt;
    const Elf64_Ehdr &h = header->front();
    if (h.e_ident[EI_CLASS] != ELFCLASS64)
        reason = "an ELF file of another word size";
    else if (h.e_ident[EI_DATA] != kNativeData)
        reason = "an ELF file of the other byte order";
    else if (h.e_ident[EI_VERSION] != EV_CURRENT || h.e_version != EV_CURRENT)
        reason = "an ELF file of an unknown version";
    else
        return h;
    return std::nullopt;
}

std::optional<std::vector<Elf64_Shdr>>
ReadSectionHeaders(const ImageBytes &image, const Elf64_Ehdr &header, std::string &reason)
{
    if (header.e_shnum == 0 && header.e_shoff == 0)
        return std::vector<Elf64_Shdr>();
    // More sections than the header can count (extended numbering) is something no module of
    // this host has; it is refused rather than read.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0) {
        reason = "its section headers are damaged";
        return std::nullopt;
    }
    return ReadRecords<Elf64_Shdr>(image, header.e_shoff, header.e_shnum, "its section headers",
                                   reason);
}

bool CheckModuleImage(const ImageBytes &image, std::string &reason)
{
    std::optional<Elf64_Ehdr> header = ReadElfHeader(image, reason);
    if (!header)
        return false;
    if (header->e_machine != kNativeMachine) {
        reason =
            "an ELF file for another machine (machine " + std::to_string(header->e_machine) + ")";
        return false;
    }
    if (header->e_type != ET_DYN) {
        reason = "not a shared library (ELF type " + std::to_string(header->e_type) + ")";
        return false;
    }
    auto segments = ReadProgramHeaders(image, *header, reason);
    if (!segments)
        return false;
    std::vector<Elf64_Phdr> loads;
    for (const Elf64_Phdr &segment : *segments) {
        if (segment.p_type != PT_LOAD)
            continue;
        if (!CheckLoadableSegment(segment, loads.size(), image.Size(), reason))
            return false;
        loads.push_back(segment);
    }
    if (loads.empty()) {
        reason = "it has no loadable segment";
        return false;
    }
    return CheckDynamicSection(image, *segments, loads, reason) &&
           ReadSectionHeaders(image, *header, reason).has_value();
}

} // namespace modules
