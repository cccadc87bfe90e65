// Text that users gave (titles, folder names, setup strings, paths) as it is shown on a terminal,
// in JSON, in a log or on the screen: escaped so that it stays on its line, cannot steer the
// terminal and hides nothing. Every place that shows such text goes through here; the forms
// differ only in how an escape is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// A piece of text as it is shown: a character shown as it is, a character that is written as an
// escape, or one byte that is no part of UTF-8.
struct Piece {
    enum Kind { Shown, Escaped, Byte } kind;
    std::string_view bytes;
    char32_t codePoint = 0; // of Shown and Escaped pieces
};

// The piece that `text` (not empty) starts with.
Piece FirstPiece(std::string_view text);

// The characters that are never shown as they are: C0 and C1 controls and DEL, which steer a
// terminal, and the invisible format characters that hide or turn text around on a screen
// (zero-width spaces and joiners, direction marks, embeddings, overrides and isolates, the line
// and paragraph separators, the byte order mark).
bool IsEscapedCharacter(char32_t c);

// How an Escaped or Byte piece is written: \n, \r, \t; \xHH for the rest of C0, DEL and a byte
// that is no part of UTF-8; \uHHHH for any other character.
std::string Escape(const Piece &piece);

// The text with every Escaped and Byte piece escaped and the backslash doubled, so that an escape
// always stands for what it replaced.
std::string Printable(std::string_view text);

// Printable text in double quotes, with double quotes inside escaped: "My \"best\" clock".
std::string Quoted(std::string_view text);

// The text that Quoted printed as `quoted`, so that a name can be given back as a listing shows
// it: the escapes \n, \r, \t, \\, \", \xHH and \uHHHH are read, and the quotes must enclose the
// whole. Nothing, with `error` set, for any other form.
std::optional<std::string> Unquoted(std::string_view quoted, std::string &error);

} // namespace text
