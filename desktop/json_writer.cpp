#include "json_writer.h"

#include <cstdio>

#include "base/display_width.h"

namespace desktop {

void JsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!empty_.empty() && !empty_.back())
        out_ << ',';
    if (!empty_.empty())
        empty_.back() = false;
}

void JsonWriter::Open(char bracket)
{
    BeforeValue();
    out_ << bracket;
    empty_.push_back(true);
}

void JsonWriter::Close(char bracket)
{
    empty_.pop_back();
    out_ << bracket;
    if (empty_.empty())
        out_ << '\n'; // the whole text written: one line
}

JsonWriter &JsonWriter::BeginObject()
{
    Open('{');
    return *this;
}

JsonWriter &JsonWriter::EndObject()
{
    Close('}');
    return *this;
}

JsonWriter &JsonWriter::BeginArray()
{
    Open('[');
    return *this;
}

JsonWriter &JsonWriter::EndArray()
{
    Close(']');
    return *this;
}

JsonWriter &JsonWriter::Key(std::string_view key)
{
    BeforeValue();
    Quote(key);
    out_ << ':';
    afterKey_ = true;
    return *this;
}

JsonWriter &JsonWriter::String(std::string_view text)
{
    BeforeValue();
    Quote(text);
    return *this;
}

JsonWriter &JsonWriter::Number(long long number)
{
    BeforeValue();
    out_ << number;
    return *this;
}

JsonWriter &JsonWriter::Bool(bool value)
{
    BeforeValue();
    out_ << (value ? "true" : "false");
    return *this;
}

JsonWriter &JsonWriter::Null()
{
    BeforeValue();
    out_ << "null";
    return *this;
}

void JsonWriter::Quote(std::string_view text)
{
    out_ << '"';
    for (const text::Glyph &glyph : text::Glyphs(text)) {
        if (!glyph.utf8) {
            out_ << "\\ufffd";
            continue;
        }
        for (std::size_t i = 0; i < glyph.bytes.size(); ++i) {
            auto c = static_cast<unsigned char>(glyph.bytes[i]);
            auto next =
                i + 1 < glyph.bytes.size() ? static_cast<unsigned char>(glyph.bytes[i + 1]) : 0;
            char escape[8];
            if (c == '"' || c == '\\') {
                out_ << '\\' << c;
            } else if (c == '\n') {
                out_ << "\\n";
            } else if (c < 0x20 || c == 0x7F) {
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out_ << escape;
            } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
                // C1 controls escaped too, so that the text is safe on a terminal.
                std::snprintf(escape, sizeof escape, "\\u%04x", next);
                out_ << escape;
                ++i;
            } else {
                out_ << static_cast<char>(c);
            }
        }
    }
    out_ << '"';
}

} // namespace desktop
