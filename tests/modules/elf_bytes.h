// Reading and patching fields of an ELF file held as bytes, to make damaged copies of a module.
#pragma once

#include <elf.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

template <typename T> T GetAt(const std::vector<char> &bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <typename T> void SetAt(std::vector<char> &bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Where the program header of the `index`-th segment of type `type` starts, if there is one.
inline std::optional<std::size_t> ProgramHeaderOf(const std::vector<char> &bytes, Elf64_Word type,
                                                  std::size_t index = 0)
{
    auto phoff = GetAt<Elf64_Off>(bytes, offsetof(Elf64_Ehdr, e_phoff));
    auto phnum = GetAt<Elf64_Half>(bytes, offsetof(Elf64_Ehdr, e_phnum));
    for (std::size_t i = 0; i < phnum; ++i) {
        std::size_t at = phoff + i * sizeof(Elf64_Phdr);
        if (GetAt<Elf64_Word>(bytes, at + offsetof(Elf64_Phdr, p_type)) == type && index-- == 0)
            return at;
    }
    return std::nullopt;
}
