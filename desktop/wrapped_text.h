// Text for a terminal of a given width: long lines broken at blanks, by display columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace desktop {

// Each line of `text` broken at blanks into lines of at most `columns` display columns, the
// lines it wraps onto indented as it is. A word longer than a line stands alone on its line.
std::string Wrapped(std::string_view text, std::size_t columns);

} // namespace desktop
