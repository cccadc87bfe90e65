// The headers of an ELF64 file, read by ranges that are checked against the file's size: the
// dynamic loader maps a module on trust and faults on a file that is cut short or damaged, so a
// module is checked here first and refused with a reason. Host-internal (C++).
#pragma once

#include <elf.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace modules {

// The bytes of an image by range; a range that is not wholly inside the image reads as nullopt.
class ImageBytes {
  public:
    virtual ~ImageBytes() = default;
    virtual std::uint64_t Size() const = 0;
    virtual std::optional<std::vector<BYTE>> Read(std::uint64_t offset,
                                                  std::uint64_t size) const = 0;
};

class MemoryImage final : public ImageBytes {
  public:
    explicit MemoryImage(std::span<const BYTE> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::optional<std::vector<BYTE>> Read(std::uint64_t offset, std::uint64_t size) const override;

  private:
    std::span<const BYTE> bytes_;
};

// An open file (the descriptor stays the caller's), its size taken once; a range the file no
// longer holds because it shrank meanwhile reads as nullopt too.
class FileImage final : public ImageBytes {
  public:
    explicit FileImage(int fd);
    std::uint64_t Size() const override { return size_; }
    std::optional<std::vector<BYTE>> Read(std::uint64_t offset, std::uint64_t size) const override;

  private:
    int fd_;
    std::uint64_t size_ = 0;
};

// The file header of an ELF64 file of this host's byte order; nullopt with `reason` otherwise.
std::optional<Elf64_Ehdr> ReadElfHeader(const ImageBytes &image, std::string &reason);

// The section headers, which lie inside the image (the sections they describe need not); none
// when the file has no section headers. nullopt with `reason` otherwise.
std::optional<std::vector<Elf64_Shdr>>
ReadSectionHeaders(const ImageBytes &image, const Elf64_Ehdr &header, std::string &reason);

// Whether the image is a shared library of this machine that the dynamic loader can map without
// reading outside it: program headers, loadable segments, the dynamic section and the addresses
// it holds, and the section headers. `reason` says what is wrong when it is not.
bool CheckModuleImage(const ImageBytes &image, std::string &reason);

} // namespace modules
