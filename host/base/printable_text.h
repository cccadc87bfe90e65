// Text that users gave (titles, folder names, setup strings, paths) as it is shown on a terminal
// or in a log: escaped so that it stays on its line and cannot steer the terminal. Every place
// that prints such text goes through here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// Control characters as escapes: \n, \r, \t, or \xHH for the rest of C0 and DEL, \u00HH for a C1
// control written in UTF-8 (the form a terminal acts on). The backslash is doubled, so that an
// escape always stands for a control. Bytes 0x80 to 0x9F on their own are letters of code page
// 437 (and parts of UTF-8 letters) and are kept, as is every other byte.
std::string Printable(std::string_view text);

// Printable text in double quotes, with double quotes inside escaped: "My \"best\" clock".
std::string Quoted(std::string_view text);

// The text that Quoted printed as `quoted`, so that a name can be given back as a listing shows
// it: the escapes \n, \r, \t, \\, \", \xHH and \u00HH are read, and the quotes must enclose
// the whole. Nothing, with `error` set, for any other form.
std::optional<std::string> Unquoted(std::string_view quoted, std::string &error);

} // namespace text
