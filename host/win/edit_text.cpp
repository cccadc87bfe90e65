/*
 * Steps through UTF-8 by whole characters, and builds word selection, word jumps and the cutting
 * of text to a size on those steps. NextCharacter decodes forwards; CharacterStart repeats it from
 * byte 0, and PreviousCharacter relies on that, so a step back costs a scan of the text before it.
 * Nothing is kept between calls.
 */
#include "win/edit_text.h"

#include <cctype>

#include "base/utf8.h"

namespace win {
namespace {

enum class Class { Word, Blank, Mark };

Class ClassOf(std::string_view text, std::size_t at)
{
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || c == '\t')
        return Class::Blank;
    // Bytes from 0x80 up fall through to Word, so accented letters do not split a word. `at` must
    // lie inside the text.
    if (c < 0x80 && !std::isalnum(c) && c != '_')
        return Class::Mark;
    return Class::Word;
}

} // namespace

std::size_t NextCharacter(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return text.size();
    return at + text::DecodeUtf8(text.substr(at)).length;
}

std::size_t CharacterStart(std::string_view text, std::size_t at)
{
    // Without this return the loop below would never end, as NextCharacter stays at the end of the
    // text.
    if (at >= text.size())
        return text.size();
    std::size_t start = 0;
    for (std::size_t next = 0; (next = NextCharacter(text, start)) <= at;)
        start = next;
    return start;
}

std::size_t PreviousCharacter(std::string_view text, std::size_t at)
{
    return at == 0 ? 0 : CharacterStart(text, at - 1);
}

Span WordAt(std::string_view text, std::size_t at)
{
    if (text.empty())
        return {};
    // At the end of the text the last character decides.
    at = CharacterStart(text, at == text.size() ? at - 1 : at);
    Class kind = ClassOf(text, at);
    Span span{at, NextCharacter(text, at)};
    if (kind == Class::Mark)
        return span;
    while (span.first > 0 && ClassOf(text, PreviousCharacter(text, span.first)) == kind)
        span.first = PreviousCharacter(text, span.first);
    while (span.last < text.size() && ClassOf(text, span.last) == kind)
        span.last = NextCharacter(text, span.last);
    return span;
}

// In "ab, cd" from 4, the blank and comma are passed first, then "ab", giving 0.
std::size_t WordBefore(std::string_view text, std::size_t at)
{
    while (at > 0 && ClassOf(text, PreviousCharacter(text, at)) != Class::Word)
        at = PreviousCharacter(text, at);
    while (at > 0 && ClassOf(text, PreviousCharacter(text, at)) == Class::Word)
        at = PreviousCharacter(text, at);
    return at;
}

std::size_t WordAfter(std::string_view text, std::size_t at)
{
    while (at < text.size() && ClassOf(text, at) != Class::Word)
        at = NextCharacter(text, at);
    while (at < text.size() && ClassOf(text, at) == Class::Word)
        at = NextCharacter(text, at);
    return at;
}

std::string OneLine(std::string_view text)
{
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        text::CodePoint c = text::DecodeUtf8(text.substr(at));
        // Tested before the single line ends, so that the pair becomes one blank and not two.
        if (text.substr(at, 2) == "\r\n") {
            line += ' ';
            at += 2;
            continue;
        }
        if (c.valid && (c.value == '\n' || c.value == '\r' || c.value == '\t'))
            line += ' ';
        else if (c.valid && c.value >= 0x20 && c.value != 0x7F &&
                 !(c.value >= 0x80 && c.value < 0xA0))
            line += text.substr(at, c.length);
        at += c.length;
    }
    return line;
}

std::string_view FitInto(std::string_view text, std::size_t room)
{
    // With room for 2 bytes, "aé" (3 bytes) is cut to "a".
    return room >= text.size() ? text : text.substr(0, CharacterStart(text, room));
}

} // namespace win
