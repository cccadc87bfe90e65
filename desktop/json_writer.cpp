/*
 * Writes JSON straight to the stream and keeps only a stack of flags, one per open object or
 * array, and whether a key was just written. Every key and value passes through BeforeValue, which
 * decides on the comma, so callers must put each Key directly before its value and match each
 * Begin with its End.
 */
#include "json_writer.h"

#include <cstdio>

#include "base/printable_text.h"

namespace desktop {

// For {"a":1,"b":2}: the key a finds the object empty and writes no comma, 1 follows a key and
// only clears afterKey_, and the key b finds the object no longer empty and writes one.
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
    // Before the push: the comma belongs to the enclosing object or array, not to the new one.
    BeforeValue();
    out_ << bracket;
    empty_.push_back(true);
}

void JsonWriter::Close(char bracket)
{
    // Needs something open: pop_back on an empty vector is undefined.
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
    for (std::size_t at = 0; at < text.size();) {
        text::Piece piece = text::FirstPiece(text.substr(at));
        at += piece.bytes.size();
        char escape[16];
        if (piece.kind == text::Piece::Byte) {
            out_ << "\\ufffd";
        } else if (piece.kind == text::Piece::Escaped) {
            // Controls and invisible characters as \u escapes, so that the text is safe on a
            // terminal and shows what it holds.
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(piece.codePoint));
            out_ << escape;
        } else if (piece.codePoint == '"' || piece.codePoint == '\\') {
            // The two visible characters JSON cannot hold bare: a"b is written a\"b.
            out_ << '\\' << piece.bytes;
        } else {
            out_ << piece.bytes;
        }
    }
    out_ << '"';
}

} // namespace desktop
