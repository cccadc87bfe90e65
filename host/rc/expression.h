// Values in a resource script: integer expressions over numbers and #define names, and texts
// given as strings or as names defined as strings.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "rc/token_stream.h"

namespace rc {

// A #define: its value is kept as written and read only where the name is used, as the C
// preprocessor does, so a header may hold definitions that are not integers or strings.
struct Define {
    std::string value;
    Location where;
};
using Defines = std::map<std::string, Define>;

class Evaluator {
  public:
    explicit Evaluator(const Defines &defines) : defines_(defines) {}

    // Far deeper than scripts are written, and shallow enough for the recursion's stack: the
    // expression depth counts through the definitions a value is read from.
    static constexpr int kMaxExpressionDepth = 256;       // parentheses and unary '-'
    static constexpr std::size_t kMaxExpansionDepth = 64; // a name defined by a name by a name...

    // Whether the next token can begin an integer expression.
    static bool StartsInteger(const TokenStream &in);
    // Whether the next token can begin a text.
    static bool StartsText(const TokenStream &in);

    // Operators, loosest first: '|', then binary '+' and '-', then unary '-'; parentheses group.
    std::int64_t Integer(TokenStream &in);
    std::string Text(TokenStream &in);

  private:
    std::int64_t Or(TokenStream &in);
    std::int64_t Sum(TokenStream &in);
    std::int64_t Unary(TokenStream &in);
    std::int64_t Primary(TokenStream &in);
    std::int64_t NameValue(const Token &name);
    std::string NameText(const Token &name);
    const Define &Lookup(const Token &name) const;

    const Defines &defines_;
    std::set<std::string> expanding_; // names being read, to catch a definition using itself
    int depth_ = 0;                   // parentheses and unary '-' open, through all expansions
    // Each name's value once read: a definition is the same wherever it is used, and reading it
    // again would take time exponential in a chain of names that each use the last one twice.
    std::map<std::string, std::int64_t> values_;
};

} // namespace rc
