/*
 * Decoding reads one character from the front of a view and reports failure through the default
 * CodePoint, invalid with length 1. The whole-text check advances by each decoded length and stops
 * at the first failure; encoding is separate and checks nothing.
 */
#include "base/utf8.h"

#include <cstdio>

namespace text {
namespace {

bool Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

CodePoint DecodeUtf8(std::string_view text)
{
    // Empty input also reports length 1, so a caller that skips by length must test for the end
    // first.
    if (text.empty())
        return {};
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length;
    char32_t value, least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return {}; // a continuation byte, C0 and C1 (overlong always), F5 to FF
    }
    // Must precede the loop, which indexes up to length - 1 unchecked.
    if (text.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if (!Continuation(byte(i)))
            return {};
        // E2 82 AC: 0x2, then 0x82, then 0x20AC.
        value = value << 6 | (byte(i) & 0x3F);
    }
    // E0 80 80 yields 0, below 0x800; ED A0 80 yields the surrogate 0xD800.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length, true};
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Above U+FFFF, c >> 12 would spill into the marker bits.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<std::string> Utf8Problem(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        CodePoint c = DecodeUtf8(text.substr(at));
        if (!c.valid) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned char>(text[at]));
            return "not valid UTF-8 at byte " + std::to_string(at) + " (0x" + byte + ")";
        }
        at += c.length;
    }
    return std::nullopt;
}

} // namespace text
