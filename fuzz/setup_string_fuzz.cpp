// A setup string as an object's creator passes it: any text, and a key is never empty. A string
// the desktop's check accepts parses, with none but the keys it was checked against.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/setup_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string setup(reinterpret_cast<const char *>(data), size); // read up to its first null
    auto values = shell::ParseSetupString(setup.c_str());
    if (values && values->contains(""))
        std::abort();
    static constexpr std::string_view kKeys[] = {"TITLE", "EXENAME", "PARAMETERS", "STARTUPDIR"};
    if (shell::SetupStringProblem(setup.c_str(), kKeys).empty() &&
        (!values || std::any_of(values->begin(), values->end(), [](const auto &value) {
            return std::find(std::begin(kKeys), std::end(kKeys), value.first) == std::end(kKeys);
        })))
        std::abort();
    return 0;
}
