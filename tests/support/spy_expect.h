// Recorded-sequence assertions: a test states the calls it expects as a table and compares it
// with what the spy recorded.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "spy/spy.h"

namespace wpt {

struct AnyValue {};
inline constexpr AnyValue kAny{};

// An expected argument or result: a number, a text, or anything.
class Arg {
  public:
    Arg(AnyValue) : value_(AnyValue{}) {}
    Arg(const char *text) : value_(std::string(text)) {}
    Arg(std::string text) : value_(std::move(text)) {}
    template <typename T>
    requires std::integral<T> || std::is_enum_v<T> Arg(T number)
        : value_(static_cast<std::uint64_t>(number))
    {
    }
    template <typename T> Arg(T *pointer) : value_(reinterpret_cast<std::uint64_t>(pointer)) {}

    bool Matches(const spy::Value &actual) const;
    std::string ToString() const;

  private:
    std::variant<std::uint64_t, std::string, AnyValue> value_;
};

struct Call {
    std::string name;
    std::vector<Arg> args = {};
    Arg result = kAny;
};

// The recorded calls whose names appear in `expected`, in order, must be exactly `expected`.
// Calls of other names are left out of the comparison.
void ExpectSequence(const std::vector<spy::Call> &recorded, std::initializer_list<Call> expected,
                    std::string_view what);
void ExpectSequence(const std::vector<spy::Call> &recorded, const std::vector<Call> &expected,
                    std::string_view what);

// The recorded calls of one name, in order.
std::vector<spy::Call> CallsNamed(const std::vector<spy::Call> &recorded, std::string_view name);
// Every recorded call, one per line, for failure messages.
std::string Dump(const std::vector<spy::Call> &recorded);

} // namespace wpt
