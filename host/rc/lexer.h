// Splits one logical line of a resource script (comments already removed) into tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rc/script_error.h"

namespace rc {

enum class TokenKind { Name, Number, Text, Punct };

struct Token {
    TokenKind kind;
    std::string text;        // the name, the punctuation character, or the text's bytes
    std::int64_t number = 0; // the value of a Number
    Location where;
};

// Throws ScriptError for a character or literal that is not part of the language.
std::vector<Token> Tokenize(std::string_view line, const Location &where);

// How a token reads in an error message.
std::string Describe(const Token &token);

} // namespace rc
