/*
 * Compares the calls a spy recorded with a table of expected ones and prints both when they
 * differ. ExpectSequence first drops recorded calls whose names the table does not mention, then
 * pairs the rest with the table by position. Matches judges one pair, leaving single values to
 * Arg::Matches. Describe and Dump supply the text of the failure message.
 */
#include "spy_expect.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

namespace wpt {

bool Arg::Matches(const spy::Value &actual) const
{
    if (std::holds_alternative<AnyValue>(value_))
        return true;
    if (const auto *text = std::get_if<std::string>(&value_))
        return std::holds_alternative<std::string>(actual) &&
               std::get<std::string>(actual) == *text;
    // The type is tested before the value because std::get throws on the wrong alternative; a
    // recorded text thus fails to match a number.
    return std::holds_alternative<std::uint64_t>(actual) &&
           std::get<std::uint64_t>(actual) == std::get<std::uint64_t>(value_);
}

std::string Arg::ToString() const
{
    if (std::holds_alternative<AnyValue>(value_))
        return "*";
    if (const auto *text = std::get_if<std::string>(&value_))
        return "\"" + *text + "\"";
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx",
                  static_cast<unsigned long long>(std::get<std::uint64_t>(value_)));
    return buf;
}

namespace {

std::string Describe(const Call &call)
{
    std::string line = call.name + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i)
        line += (i ? ", " : "") + call.args[i].ToString();
    return line + ") -> " + call.result.ToString();
}

bool Matches(const Call &want, const spy::Call &got)
{
    // A row may list fewer arguments than were recorded: the trailing ones go unchecked. More than
    // were recorded is a mismatch, which also keeps the index below in range.
    if (want.name != got.name || want.args.size() > got.args.size() ||
        !want.result.Matches(got.result))
        return false;
    for (std::size_t i = 0; i < want.args.size(); ++i)
        if (!want.args[i].Matches(got.args[i]))
            return false;
    return true;
}

} // namespace

std::string Dump(const std::vector<spy::Call> &recorded)
{
    std::string text;
    for (const auto &call : recorded)
        text += "  " + spy::Format(call) + "\n";
    return text;
}

std::vector<spy::Call> CallsNamed(const std::vector<spy::Call> &recorded, std::string_view name)
{
    std::vector<spy::Call> calls;
    std::copy_if(recorded.begin(), recorded.end(), std::back_inserter(calls),
                 [&](const spy::Call &c) { return c.name == name; });
    return calls;
}

void ExpectSequence(const std::vector<spy::Call> &recorded, const std::vector<Call> &expected,
                    std::string_view what)
{
    // An empty table names nothing, so it matches whatever was recorded; absence is checked
    // through CallsNamed instead.
    std::set<std::string> names;
    for (const auto &call : expected)
        names.insert(call.name);
    std::vector<spy::Call> relevant;
    std::copy_if(recorded.begin(), recorded.end(), std::back_inserter(relevant),
                 [&](const spy::Call &c) { return names.count(c.name) != 0; });

    std::string wanted;
    for (const auto &call : expected)
        wanted += "  " + Describe(call) + "\n";
    // Equal sizes are required first, so that relevant[i] exists for each i of the loop.
    bool same = relevant.size() == expected.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i)
        same = Matches(expected[i], relevant[i]);
    EXPECT_TRUE(same) << what << ": the recorded sequence differs.\nExpected:\n"
                      << wanted << "Recorded (calls of those names):\n"
                      << Dump(relevant);
}

void ExpectSequence(const std::vector<spy::Call> &recorded, std::initializer_list<Call> expected,
                    std::string_view what)
{
    // The explicit vector selects the other overload; passing the list itself would call this one
    // again.
    ExpectSequence(recorded, std::vector<Call>(expected), what);
}

} // namespace wpt
