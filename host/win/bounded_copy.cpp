/*
 * Cuts a text to what fits a caller's buffer and terminates it: "hello" with a cchMax of 4 leaves
 * "hel" and answers 3.
 */
#include "win/bounded_copy.h"

#include <algorithm>
#include <cstring>

namespace win {

LONG CopyBounded(std::string_view text, LONG cchMax, char *buffer)
{
    if (!buffer || cchMax <= 0)
        return 0;
    // cchMax is at least 1 here, so the unsigned subtraction cannot wrap.
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(cchMax) - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LONG>(count);
}

} // namespace win
