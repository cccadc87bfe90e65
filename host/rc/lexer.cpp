/*
 * Splits one line of a script, or the value of a definition, into tokens in a single pass from
 * left to right. Run looks at the first character of each token and hands over to the method for
 * that kind, which moves the shared position past what it consumed. Each token owns its text and
 * carries the location given for the whole line. The first malformed character, number or string
 * ends the work with a ScriptError.
 */
#include "rc/lexer.h"

#include <cctype>
#include <charconv>

namespace rc {
namespace {

bool IsNameStart(char c)
{
    // The cast matters because the ctype functions are undefined for negative values, which a
    // plain char above 0x7F may have.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The value of a digit in bases up to 16; 16 for a character that is no digit.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Not below either base in use, so a single comparison with the base rejects digits and other
    // characters alike.
    return 16;
}

class LineLexer
{
  public:
    LineLexer(std::string_view line, const Location &where) : line_(line), where_(where) {}

    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        while (pos_ < line_.size()) {
            // A minus sign becomes a token of its own, so number tokens are never negative; the
            // evaluator applies the sign.
            char c = line_[pos_];
            if (std::isspace(static_cast<unsigned char>(c)))
                ++pos_;
            else if (IsNameStart(c))
                tokens.push_back(Name());
            else if (std::isdigit(static_cast<unsigned char>(c)))
                tokens.push_back(Number());
            else if (c == '"')
                tokens.push_back(Text());
            else if (std::string_view("{},|+-()").find(c) != std::string_view::npos)
                tokens.push_back(Make(TokenKind::Punct, std::string(1, line_[pos_++])));
            else
                Fail(std::string("unexpected character '") + c + "'");
        }
        return tokens;
    }

  private:
    [[noreturn]] void Fail(const std::string &reason) const { throw ScriptError(where_, reason); }

    Token Make(TokenKind kind, std::string text, std::int64_t number = 0) const
    {
        return Token{kind, std::move(text), number, where_};
    }

    Token Name()
    {
        std::size_t start = pos_;
        while (pos_ < line_.size() && IsNameChar(line_[pos_]))
            ++pos_;
        return Make(TokenKind::Name, std::string(line_.substr(start, pos_ - start)));
    }

    // Decimal or 0x hexadecimal, with the C suffixes U and L allowed (and ignored) so that
    // constants from C headers read as they are written there.
    Token Number()
    {
        std::size_t start = pos_;
        // Takes letters too, so that 12ab is reported whole as a bad number instead of being split
        // into a number and a name.
        while (pos_ < line_.size() && IsNameChar(line_[pos_]))
            ++pos_;
        std::string text(line_.substr(start, pos_ - start));
        std::string_view digits = text;
        // U and L are not hex digits, so this cannot cut into the value: 0x10UL becomes 0x10, then
        // 10 in base 16, which is 16. The first character is a digit, so something always remains.
        digits = digits.substr(0, digits.find_last_not_of("uUlL") + 1);
        int base = 10;
        if (digits.starts_with("0x") || digits.starts_with("0X")) {
            base = 16;
            digits.remove_prefix(2);
        } else if (digits.size() > 1 && digits[0] == '0') {
            Fail("bad number '" + text + "': octal numbers are not supported");
        }
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        if (ec == std::errc::result_out_of_range)
            Fail("number too large '" + text + "'");
        // Catches a stray character after valid digits, as in 12ab, and also a bare 0x, which has
        // no digits left to convert.
        if (ec != std::errc() || end != digits.data() + digits.size())
            Fail("bad number '" + text + "'");
        return Make(TokenKind::Number, text, value);
    }

    Token Text()
    {
        ++pos_; // opening quote
        std::string bytes;
        while (true) {
            if (pos_ >= line_.size())
                Fail("unterminated string");
            char c = line_[pos_++];
            if (c == '"')
                break;
            // Escape consumes the character after the backslash, so an escaped quote never reaches
            // the test that ends the string. Bytes from 0x80 up can enter a text only this way.
            if (c == '\\')
                bytes += Escape();
            else if (static_cast<unsigned char>(c) >= 0x80)
                Fail("character outside ASCII in a string: write it as a \\x escape in code page "
                     "437");
            else if (static_cast<unsigned char>(c) < 0x20)
                Fail("control character in a string: write it as an escape");
            else
                bytes += c;
        }
        return Make(TokenKind::Text, bytes);
    }

    char Escape()
    {
        if (pos_ >= line_.size())
            Fail("unterminated string");
        char c = line_[pos_++];
        switch (c) {
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        case '\\':
        case '"':
        case '\'':
        case '?':
            return c;
        case 'x':
            return CodedEscape(16, SIZE_MAX);
        default:
            if (c >= '0' && c <= '7') {
                // Steps back because this digit is already part of the value.
                --pos_;
                return CodedEscape(8, 3);
            }
            Fail(std::string("unknown escape '\\") + c + "'");
        }
    }

    // \x with any number of hex digits, or up to three octal digits, naming one byte.
    char CodedEscape(int base, std::size_t maxDigits)
    {
        unsigned value = 0;
        std::size_t digits = 0;
        // Octal stops after three digits: \1012 goes through 1, 8 and 65, giving the byte 65, and
        // the 2 is left as an ordinary character. Hex takes every digit that follows, so \x41B is
        // one value and too large.
        while (digits < maxDigits && pos_ < line_.size() && DigitValue(line_[pos_]) < base) {
            value = value * base + DigitValue(line_[pos_++]);
            ++digits;
            // Tested after each digit, so a long run of hex digits fails before the value can
            // overflow.
            if (value > 0xFF)
                Fail("escape out of range: a character is one byte");
        }
        // Only hex can get here, since an octal escape is entered on a digit.
        if (digits == 0)
            Fail("\\x escape without digits");
        if (value == 0)
            Fail("null character in a string");
        return static_cast<char>(value);
    }

    std::string_view line_;
    Location where_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<Token> Tokenize(std::string_view line, const Location &where)
{
    return LineLexer(line, where).Run();
}

std::string Describe(const Token &token)
{
    // The contents of a string are left out of messages; other tokens are shown as they were
    // written, a number with its suffix.
    return token.kind == TokenKind::Text ? "a string" : "'" + token.text + "'";
}

} // namespace rc
