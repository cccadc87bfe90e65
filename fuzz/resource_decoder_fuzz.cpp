// Resource bytes as a module file may hold them: decoding takes anything, and what it accepts is
// exactly one well-formed resource set, so encoding it again gives the same bytes.
#include <cstdint>
#include <cstdlib>

#include "modules/resource_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::span<const BYTE> bytes(data, size);
    std::optional<modules::ResourceSet> decoded = modules::DecodeResources(bytes);
    if (decoded) {
        std::vector<BYTE> again = modules::EncodeResources(*decoded);
        if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
            std::abort();
    }
    return 0;
}
