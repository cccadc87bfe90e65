// A setup string as an object's creator passes it: any text, and a key is never empty.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/setup_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string setup(reinterpret_cast<const char *>(data), size); // read up to its first null
    auto values = shell::ParseSetupString(setup.c_str());
    if (values && values->contains(""))
        std::abort();
    return 0;
}
