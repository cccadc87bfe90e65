// One named section of an ELF64 file, read from the file itself: sections that are not loaded
// into memory, such as a module's resources, exist only there. Host-internal (C++).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "modules/elf_image.h"

namespace modules {

// The contents of the section `name` of the image, or nullopt when it cannot be read, is not an
// ELF64 file of this host's byte order, its headers point outside it, or it has no such section
// with contents.
std::optional<std::vector<BYTE>> ReadElfSection(const ImageBytes &image, std::string_view name);

} // namespace modules
