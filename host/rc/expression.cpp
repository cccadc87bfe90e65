/*
 * Evaluates integer expressions and texts by recursive descent over a token stream, with one
 * method for each level of precedence. Or calls Sum, Sum calls Unary, and Unary calls Primary,
 * which goes back to Or for parentheses and to NameValue for a name. A name's definition is
 * tokenized when it is used and evaluated by the same methods, sharing the depth count and the set
 * of open names. Errors leave as ScriptError, and the guard objects undo their marks on the way
 * out.
 */
#include "rc/expression.h"

namespace rc {
namespace {

// One level of parentheses or unary minus for as long as it lives. The limit keeps a script from
// nesting deeper than the evaluator's recursion has stack for.
class ExpressionLevel {
  public:
    ExpressionLevel(int &depth, const Token &at) : depth_(depth)
    {
        // Checked before the count goes up: a constructor that throws runs no destructor, so the
        // count stays balanced.
        if (depth_ == Evaluator::kMaxExpressionDepth)
            throw ScriptError(at.where, "expression nested more than " +
                                            std::to_string(Evaluator::kMaxExpressionDepth) +
                                            " levels deep");
        ++depth_;
    }
    ~ExpressionLevel() { --depth_; }
    ExpressionLevel(const ExpressionLevel &) = delete;
    ExpressionLevel &operator=(const ExpressionLevel &) = delete;

  private:
    int &depth_;
};

// Marks a name as being read for as long as its value is being evaluated; the names being read
// are the nesting of definitions, which is limited as expressions are.
class Expansion {
  public:
    Expansion(std::set<std::string> &expanding, const Token &name)
        : expanding_(expanding), name_(name.text)
    {
        if (expanding_.size() == Evaluator::kMaxExpansionDepth)
            throw ScriptError(name.where, "#define names nested more than " +
                                              std::to_string(Evaluator::kMaxExpansionDepth) +
                                              " deep at '" + name_ + "'");
        // A failed insert means an outer Expansion owns the name. Throwing here skips this
        // destructor, which would otherwise erase the outer mark. With A defined as B and B as A,
        // reading A fails at the second A.
        if (!expanding_.insert(name_).second)
            throw ScriptError(name.where, "'" + name_ + "' is defined in terms of itself");
    }
    ~Expansion() { expanding_.erase(name_); }
    Expansion(const Expansion &) = delete;
    Expansion &operator=(const Expansion &) = delete;

  private:
    std::set<std::string> &expanding_;
    std::string name_;
};

bool IsSingleText(const std::vector<Token> &tokens)
{
    return tokens.size() == 1 && tokens[0].kind == TokenKind::Text;
}

} // namespace

bool Evaluator::StartsInteger(const TokenStream &in)
{
    const Token *t = in.Peek();
    // Any name is accepted without looking it up, so a name defined as a string passes here and is
    // refused later by NameValue.
    return t && (t->kind == TokenKind::Number || t->kind == TokenKind::Name || in.NextIs("(") ||
                 in.NextIs("-"));
}

bool Evaluator::StartsText(const TokenStream &in)
{
    const Token *t = in.Peek();
    return t && (t->kind == TokenKind::Text || t->kind == TokenKind::Name);
}

std::int64_t Evaluator::Integer(TokenStream &in)
{
    return Or(in);
}

std::string Evaluator::Text(TokenStream &in)
{
    const Token &t = in.Next();
    if (t.kind == TokenKind::Text)
        return t.text;
    if (t.kind == TokenKind::Name)
        return NameText(t);
    throw ScriptError(t.where, "expected a string, found " + Describe(t));
}

std::int64_t Evaluator::Or(TokenStream &in)
{
    std::int64_t value = Sum(in);
    // The operands are whole sums, so 1|2+4 is 1|6, which gives 7.
    while (in.Accept("|"))
        value |= Sum(in);
    return value;
}

std::int64_t Evaluator::Sum(TokenStream &in)
{
    std::int64_t value = Unary(in);
    // The loop groups from the left: 10-3-2 is 7-2, which gives 5.
    while (in.NextIs("+") || in.NextIs("-")) {
        const Token &op = in.Next();
        std::int64_t right = Unary(in);
        bool overflow = op.text == "+" ? __builtin_add_overflow(value, right, &value)
                                       : __builtin_sub_overflow(value, right, &value);
        if (overflow)
            throw ScriptError(op.where, "value out of range");
    }
    return value;
}

std::int64_t Evaluator::Unary(TokenStream &in)
{
    if (!in.NextIs("-"))
        return Primary(in);
    const Token &minus = in.Next();
    ExpressionLevel level(depth_, minus);
    std::int64_t value = 0;
    // Recursing into Unary lets signs repeat, so - -5 gives 5. Only the lowest 64-bit value has no
    // negative, and it can be reached through a subtraction such as -9223372036854775807-1.
    if (__builtin_sub_overflow(std::int64_t{0}, Unary(in), &value))
        throw ScriptError(minus.where, "value out of range");
    return value;
}

std::int64_t Evaluator::Primary(TokenStream &in)
{
    if (!StartsInteger(in)) {
        std::string found = in.AtEnd() ? "the end of the line" : Describe(*in.Peek());
        throw ScriptError(in.Where(), "expected a number or a name, found " + found);
    }
    const Token &t = in.Next();
    if (t.kind == TokenKind::Number)
        return t.number;
    if (t.kind == TokenKind::Name)
        return NameValue(t);
    ExpressionLevel level(depth_, t); // after '('
    std::int64_t value = Or(in);
    in.Expect(")", "to close '('");
    return value;
}

const Define &Evaluator::Lookup(const Token &name) const
{
    auto it = defines_.find(name.text);
    if (it == defines_.end())
        throw ScriptError(name.where, "unknown name '" + name.text + "'");
    return it->second;
}

std::int64_t Evaluator::NameValue(const Token &name)
{
    // A hit skips the expansion checks, which the first successful reading has already passed.
    if (auto known = values_.find(name.text); known != values_.end())
        return known->second;
    const Define &define = Lookup(name);
    Expansion expansion(expanding_, name);
    std::vector<Token> tokens = Tokenize(define.value, define.where);
    if (IsSingleText(tokens))
        throw ScriptError(name.where, "'" + name.text + "' is a string, not a number");
    TokenStream value(tokens, define.where);
    std::int64_t result = Or(value);
    // Leftover tokens, as in a value of "1 2", would otherwise be dropped silently. This error
    // points at the definition, not at the use.
    if (!value.AtEnd())
        throw ScriptError(define.where,
                          "the value of '" + name.text + "' is not an integer expression");
    // Stored only after full success, so a definition that failed is read again and fails again.
    values_.emplace(name.text, result);
    return result;
}

std::string Evaluator::NameText(const Token &name)
{
    const Define &define = Lookup(name);
    Expansion expansion(expanding_, name);
    std::vector<Token> tokens = Tokenize(define.value, define.where);
    // Follows a name defined as another name, one step at a time. Each step leads to at most one
    // further name, so the work stays linear without a cache, and the Expansion still open catches
    // a cycle.
    if (tokens.size() == 1 && tokens[0].kind == TokenKind::Name)
        return NameText(tokens[0]);
    if (!IsSingleText(tokens))
        throw ScriptError(name.where, "'" + name.text + "' is not defined as a string");
    return tokens[0].text;
}

} // namespace rc
