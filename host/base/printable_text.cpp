#include "base/printable_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace text {
namespace {

// Two hexadecimal digits, as in \xHH.
std::optional<unsigned> HexByte(std::string_view digits)
{
    unsigned value = 0;
    const char *end = digits.data() + 2;
    if (digits.size() < 2 || std::from_chars(digits.data(), end, value, 16).ptr != end)
        return std::nullopt;
    return value;
}

std::string Hex(const char *format, unsigned char c)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, c);
    return escape;
}

std::string Escaped(std::string_view text, bool inQuotes)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\' || (c == '"' && inQuotes))
            out += {'\\', static_cast<char>(c)};
        else if (c < 0x20 || c == 0x7F)
            out += Hex("\\x%02X", c);
        else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out += Hex("\\u00%02X", next); // a C1 control as a UTF-8 terminal reads it
            ++i;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace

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
        std::string_view escape = inner.substr(i + 1);
        if (escape.empty()) {
            error = "a quoted name cannot end in a lone backslash";
            return std::nullopt;
        }
        auto single = std::find_if(std::begin(kSingle), std::end(kSingle),
                                   [&](auto pair) { return pair.first == escape.front(); });
        std::optional<unsigned> byte;
        if (single != std::end(kSingle)) {
            out += single->second;
            i += 1;
        } else if (escape.starts_with('x') && (byte = HexByte(escape.substr(1, 2)))) {
            out += static_cast<char>(*byte);
            i += 3;
        } else if (escape.starts_with("u00") && (byte = HexByte(escape.substr(3, 2)))) {
            // A code point up to U+00FF, in UTF-8 (Quoted writes C1 controls so).
            if (*byte < 0x80) {
                out += static_cast<char>(*byte);
            } else {
                out += static_cast<char>(0xC0 | (*byte >> 6));
                out += static_cast<char>(0x80 | (*byte & 0x3F));
            }
            i += 5;
        } else {
            error = "unknown escape \\" + Escaped(escape.substr(0, 1), false) + " in a quoted name";
            return std::nullopt;
        }
    }
    return out;
}

} // namespace text
