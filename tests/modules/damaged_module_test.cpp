// Module files that are cut short or damaged are refused before the loader maps them, with the
// kernel's return code and a reason a user can read, and the process goes on.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "elf_bytes.h"
#include "modules/dos.h"
#include "modules/modules_host.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

// Where the file of the segment whose program header is at `header` ends.
std::size_t SegmentEnd(const Bytes &bytes, std::size_t header)
{
    // Uses the size in the file, not p_memsz, which may be larger because zero-filled data takes
    // no room in the file.
    return GetAt<Elf64_Off>(bytes, header + offsetof(Elf64_Phdr, p_offset)) +
           GetAt<Elf64_Xword>(bytes, header + offsetof(Elf64_Phdr, p_filesz));
}

// Sets the value of the first entry `tag` of the dynamic section.
void SetDynamicEntry(Bytes &bytes, Elf64_Sxword tag, Elf64_Addr value)
{
    // The module must have a dynamic segment: value() throws on an empty optional.
    std::size_t header = ProgramHeaderOf(bytes, PT_DYNAMIC).value();
    std::size_t at = GetAt<Elf64_Off>(bytes, header + offsetof(Elf64_Phdr, p_offset));
    // The entry must exist, since only a matching tag ends the walk. Each step is one Elf64_Dyn, a
    // tag followed by its value.
    while (GetAt<Elf64_Sxword>(bytes, at) != tag)
        at += sizeof(Elf64_Dyn);
    SetAt(bytes, at + offsetof(Elf64_Dyn, d_un), value);
}

// Each row damages its own copy of a good module and loads it from a file. The load must fail with
// ERROR_BAD_FORMAT, clear the handle, name the file and leave a reason that contains the row's
// text.
TEST(DamagedModules, AreRefusedWithTheirReason)
{
    const struct {
        const char *name;
        std::function<void(Bytes &)> damage;
        std::string reason;
    } cases[] = {
        {"an empty file", [](Bytes &b) { b.clear(); }, "the file is empty"},
        {"a text file",
         [](Bytes &b) {
             // These six bytes are also too few for an ELF header, yet the expected reason is
             // about the kind of file, not its length.
             b.assign({'h', 'e', 'l', 'l', 'o', '\n'});
         },
         "not an ELF file"},
        {"cut inside the ELF header", [](Bytes &b) { b.resize(20); },
         "the file is cut short: it has 20 bytes, too few for its ELF header (up to byte 64)"},
        {"cut inside the program headers",
         [](Bytes &b) {
             // Keeps one whole program header and 8 bytes of the next, so the table begins inside
             // the file but does not end there.
             b.resize(GetAt<Elf64_Off>(b, offsetof(Elf64_Ehdr, e_phoff)) + sizeof(Elf64_Phdr) + 8);
         },
         "too few for its program headers"},
        {"cut inside the last loadable segment",
         [](Bytes &b) {
             // Finds the index of the last loadable segment by asking for the next one until there
             // is none. With three such segments, 1 and 2 are found and 3 is not, so `last` stops
             // at 2.
             std::size_t last = 0;
             while (ProgramHeaderOf(b, PT_LOAD, last + 1))
                 ++last;
             std::size_t header = ProgramHeaderOf(b, PT_LOAD, last).value();
             // One byte less than the segment needs. The section headers are cut off as well, but
             // the segment is what must be reported.
             b.resize(SegmentEnd(b, header) - 1);
         },
         "too few for loadable segment"},
        {"one byte short", [](Bytes &b) { b.pop_back(); }, "too few for its section headers"},
        {"section headers past the end",
         [](Bytes &b) { SetAt<Elf64_Off>(b, offsetof(Elf64_Ehdr, e_shoff), b.size()); },
         "too few for its section headers"},
        {"a 32-bit class", [](Bytes &b) { b[EI_CLASS] = ELFCLASS32; },
         "an ELF file of another word size"},
        {"the other byte order",
         [](Bytes &b) { b[EI_DATA] = b[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB; },
         "an ELF file of the other byte order"},
        {"another machine",
         [](Bytes &b) { SetAt<Elf64_Half>(b, offsetof(Elf64_Ehdr, e_machine), EM_SPARCV9); },
         "an ELF file for another machine (machine 43)"},
        {"an object file",
         [](Bytes &b) { SetAt<Elf64_Half>(b, offsetof(Elf64_Ehdr, e_type), ET_REL); },
         "not a shared library (ELF type 1)"},
        {"a segment off its alignment",
         [](Bytes &b) {
             // ELF wants a segment's file offset and address to leave the same remainder when
             // divided by its alignment. Only the offset is moved: with an alignment of 0x1000, an
             // offset of 0x2000 becomes 0x1FFF, with remainder 0xFFF, while the address keeps
             // remainder 0.
             std::size_t header = ProgramHeaderOf(b, PT_LOAD, 1).value();
             std::size_t at = header + offsetof(Elf64_Phdr, p_offset);
             SetAt(b, at, GetAt<Elf64_Off>(b, at) - 1);
         },
         "loadable segment 1 is not aligned"},
        {"a string table address outside the module",
         [](Bytes &b) { SetDynamicEntry(b, DT_STRTAB, 0x7ff000000000); },
         "its dynamic section points outside the loadable segments"},
        {"no dynamic section",
         [](Bytes &b) {
             std::size_t header = ProgramHeaderOf(b, PT_DYNAMIC).value();
             // Only the type changes, so the program header table keeps its length and its other
             // entries.
             SetAt<Elf64_Word>(b, header + offsetof(Elf64_Phdr, p_type), PT_NOTE);
         },
         "it has no dynamic section"},
    };

    ScratchDir scratch;
    const Bytes original = ReadBytes(PLAIN_MODULE);
    int n = 0;
    for (const auto &c : cases) {
        // A fresh copy for each row keeps one row's damage out of the next.
        Bytes bytes = original;
        c.damage(bytes);
        std::string file = (scratch.Path() / ("module" + std::to_string(++n) + ".so")).string();
        WriteBytes(file, bytes);
        CHAR szFail[CCHMAXPATH] = "";
        // Starts at a value other than 0, so the check below shows that the failing call itself
        // cleared the handle.
        HMODULE hmod = 99;
        EXPECT_EQ(DosLoadModule(szFail, sizeof szFail, file.c_str(), &hmod), ERROR_BAD_FORMAT)
            << c.name;
        EXPECT_EQ(hmod, 0u) << c.name;
        EXPECT_EQ(std::string(szFail), file) << c.name;
        // The rows hold only a part of some reasons, because the rest depends on the module's size
        // and layout.
        EXPECT_NE(modules::LastLoadError().find(c.reason), std::string::npos)
            << c.name << ": " << modules::LastLoadError();
    }
}

// These two fail before any content is looked at, so the whole reason is known and compared
// exactly.
TEST(DamagedModules, WhatCannotBeOpenedIsRefusedWithTheSystemsReason)
{
    ScratchDir scratch;
    const struct {
        const char *name;
        std::string file;
        APIRET expected;
        std::string reason;
    } cases[] = {
        {"a missing file", (scratch.Path() / "missing.so").string(), ERROR_FILE_NOT_FOUND,
         "No such file or directory"},
        {"a directory", scratch.Path().string(), ERROR_BAD_FORMAT, "not a regular file"},
    };
    for (const auto &c : cases) {
        CHAR szFail[CCHMAXPATH] = "";
        HMODULE hmod = 99;
        EXPECT_EQ(DosLoadModule(szFail, sizeof szFail, c.file.c_str(), &hmod), c.expected)
            << c.name;
        EXPECT_EQ(hmod, 0u) << c.name;
        EXPECT_EQ(modules::LastLoadError(), c.reason) << c.name;
    }

    // Must follow the failures above, which leave a reason for this load to clear. A null name
    // buffer is accepted here because its length is 0.
    HMODULE hmod = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, PLAIN_MODULE, &hmod), NO_ERROR);
    EXPECT_EQ(modules::LastLoadError(), "") << "a load that works leaves no reason behind";
}

} // namespace
