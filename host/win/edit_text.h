// Moving through and changing the text of an entry field: positions are byte offsets that fall
// between characters of UTF-8, where a byte that starts no character counts as one. Host-internal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win {

// The start of the character `at` lies in (the end for anything past it).
std::size_t CharacterStart(std::string_view text, std::size_t at);
std::size_t NextCharacter(std::string_view text, std::size_t at);
std::size_t PreviousCharacter(std::string_view text, std::size_t at);
// The word the position lies in or at, as a double-click takes it: a run of letters and digits
// (anything but blanks and punctuation), else the run of blanks or the one mark there.
struct Span {
    std::size_t first = 0, last = 0;
};
Span WordAt(std::string_view text, std::size_t at);
// Where Ctrl+Left and Ctrl+Right go: the start of the word before, the end of the word after.
std::size_t WordBefore(std::string_view text, std::size_t at);
std::size_t WordAfter(std::string_view text, std::size_t at);
// The text as it may go into a field of one line: line ends and tabs become blanks, other
// control characters and bytes that are no UTF-8 are left out.
std::string OneLine(std::string_view text);
// The most of `text` that fits into `room` bytes without cutting a character.
std::string_view FitInto(std::string_view text, std::size_t room);

} // namespace win
