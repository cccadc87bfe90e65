/*
 * Turns any bytes into printable text and back. Escaped cuts the text into pieces with FirstPiece
 * and writes each as it is or through Escape; Printable and Quoted wrap it. Unquoted reverses
 * Quoted, so a change to the escapes on one side needs the same change on the other.
 */
#include "base/printable_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/utf8.h"

namespace text {
namespace {

// `count` hexadecimal digits at the start of `digits`.
std::optional<unsigned> Hex(std::string_view digits, std::size_t count)
{
    unsigned value = 0;
    if (digits.size() < count)
        return std::nullopt;
    const char *end = digits.data() + count;
    // from_chars stops at the first character that is no hex digit, so "4G" ends one short and is
    // refused.
    if (std::from_chars(digits.data(), end, value, 16).ptr != end)
        return std::nullopt;
    return value;
}

std::string Escaped(std::string_view text, bool inQuotes)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        Piece piece = FirstPiece(text.substr(at));
        at += piece.bytes.size();
        // A backslash is doubled even outside quotes, so that a typed \n and an escaped newline
        // look different.
        if (piece.kind != Piece::Shown)
            out += Escape(piece);
        else if (piece.codePoint == '\\' || (piece.codePoint == '"' && inQuotes))
            out += {'\\', static_cast<char>(piece.codePoint)};
        else
            out += piece.bytes;
    }
    return out;
}

} // namespace

bool IsEscapedCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 ||
           c == 0x2029 || c == 0xFEFF;
}

Piece FirstPiece(std::string_view text)
{
    CodePoint c = DecodeUtf8(text);
    // A byte that is no valid UTF-8 goes alone, and decoding resumes at the next one.
    if (!c.valid)
        return {Piece::Byte, text.substr(0, 1)};
    return {IsEscapedCharacter(c.value) ? Piece::Escaped : Piece::Shown, text.substr(0, c.length),
            c.value};
}

std::string Escape(const Piece &piece)
{
    char escape[16];
    if (piece.kind == Piece::Byte || piece.codePoint < 0x20 || piece.codePoint == 0x7F) {
        unsigned char byte = piece.kind == Piece::Byte
                                 ? static_cast<unsigned char>(piece.bytes[0])
                                 : static_cast<unsigned char>(piece.codePoint);
        if (byte == '\n' || byte == '\r' || byte == '\t')
            return byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : "\\t";
        std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    } else {
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(piece.codePoint));
    }
    return escape;
}

std::string Printable(std::string_view text)
{
    return Escaped(text, false);
}

std::string Quoted(std::string_view text)
{
    return "\"" + Escaped(text, true) + "\"";
}

std::optional<std::string> Unquoted(std::string_view quoted, std::string &error)
{
    // The size test refuses a lone double quote, which both begins and ends with one.
    if (quoted.size() < 2 || !quoted.starts_with('"') || !quoted.ends_with('"')) {
        error = "a quoted name begins and ends with a double quote";
        return std::nullopt;
    }
    static constexpr std::pair<char, char> kSingle[] = {
        {'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'\\', '\\'}, {'"', '"'}};
    std::string_view inner = quoted.substr(1, quoted.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '"') {
            error = "a double quote inside a quoted name is written \\\"";
            return std::nullopt;
        }
        if (inner[i] != '\\') {
            out += inner[i];
            continue;
        }
        // `i` stays on the backslash; each branch adds the characters after it and the loop adds
        // one more, so \x41 moves on by 3 + 1 = 4.
        std::string_view escape = inner.substr(i + 1);
        if (escape.empty()) {
            error = "a quoted name cannot end in a lone backslash";
            return std::nullopt;
        }
        auto single = std::find_if(std::begin(kSingle), std::end(kSingle),
                                   [&](auto pair) { return pair.first == escape.front(); });
        std::optional<unsigned> value;
        if (single != std::end(kSingle)) {
            out += single->second;
            i += 1;
        } else if (escape.starts_with('x') && (value = Hex(escape.substr(1), 2))) {
            out += static_cast<char>(*value);
            // The byte goes in unchecked, which lets text that is not UTF-8 survive the round
            // trip.
            i += 3;
        } else if (escape.starts_with('u') && (value = Hex(escape.substr(1), 4)) &&
                   (*value < 0xD800 || *value > 0xDFFF)) {
            // Surrogates, 0xD800 to 0xDFFF, never get here: they are not characters, and UTF-8 has
            // no form for them.
            AppendUtf8(out, *value);
            i += 5;
        } else {
            // The character is escaped too, so that the message itself stays printable.
            error = "unknown escape \\" + Escaped(escape.substr(0, 1), false) + " in a quoted name";
            return std::nullopt;
        }
    }
    return out;
}

} // namespace text
