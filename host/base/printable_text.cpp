#include "base/printable_text.h"

#include <cstdio>

namespace text {
namespace {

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

} // namespace text
