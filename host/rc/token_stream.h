// The tokens of a script, or of one #define value, read in order by the parser and the
// expression evaluator.
#pragma once

#include <string_view>
#include <vector>

#include "rc/lexer.h"

namespace rc {

class TokenStream
{
  public:
    // `end` is where the tokens end, for errors about something missing there.
    TokenStream(const std::vector<Token> &tokens, Location end)
        : tokens_(tokens), end_(std::move(end))
    {
    }

    bool AtEnd() const { return pos_ == tokens_.size(); }
    // The next token, or null at the end.
    const Token *Peek() const { return AtEnd() ? nullptr : &tokens_[pos_]; }
    Location Where() const { return AtEnd() ? end_ : tokens_[pos_].where; }

    const Token &Next()
    {
        if (AtEnd())
            throw ScriptError(end_, "unexpected end of the script");
        return tokens_[pos_++];
    }

    // True when the next token is the punctuation or the word `text`.
    bool NextIs(std::string_view text) const
    {
        const Token *t = Peek();
        return t && (t->kind == TokenKind::Punct || t->kind == TokenKind::Name) && t->text == text;
    }
    bool Accept(std::string_view text)
    {
        if (!NextIs(text))
            return false;
        ++pos_;
        return true;
    }
    void Expect(std::string_view text, std::string_view context)
    {
        if (Accept(text))
            return;
        std::string found = AtEnd() ? "the end of the script" : Describe(tokens_[pos_]);
        throw ScriptError(Where(), "expected '" + std::string(text) + "' " + std::string(context) +
                                       ", found " + found);
    }

  private:
    const std::vector<Token> &tokens_;
    Location end_;
    std::size_t pos_ = 0;
};

} // namespace rc
