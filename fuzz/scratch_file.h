// A private directory for the harnesses whose code under test reads files, made once per process
// and removed at its exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

// The process's scratch directory.
const std::filesystem::path &ScratchDir();

// Writes the input to `name` (which may name directories to make) in the scratch directory and
// answers its path.
std::filesystem::path WriteScratchFile(const char *name, const std::uint8_t *data,
                                       std::size_t size);

// Empties the scratch directory, so that each input starts from the same state.
void ClearScratchDir();

} // namespace fuzz
