// UTF-8 as RFC 3629 defines it, read strictly: the shortest form only, no surrogates, nothing
// above U+10FFFF, no lead bytes F5 to FF. The C library's decoder takes some of these, so text
// from users is judged here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// One character read at the start of some text: its code point and its length in bytes; or,
// with `valid` false, the one byte there that starts no character.
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 1;
    bool valid = false;
};

CodePoint DecodeUtf8(std::string_view text);

// Adds the code point (up to U+FFFF) to `out` in UTF-8.
void AppendUtf8(std::string &out, char32_t c);

// "not valid UTF-8 at byte 3 (0xFF)": the first fault, by its byte offset; nothing for UTF-8.
std::optional<std::string> Utf8Problem(std::string_view text);

} // namespace text
