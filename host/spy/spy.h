// The spy: an ordered record of the platform calls and messages a class library makes, and fault
// injection that makes a named operation fail for its next calls. Host-only (C++); class
// libraries never see it. Tests assert on recorded sequences; wpdesk prints them with --spy.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "spy/recording.h"

namespace spy {

// One recorded argument or result: a number (handles, flags, pointers as addresses) or a text.
using Value = std::variant<std::uint64_t, std::string>;
// What a call hands to the record: a text is copied only while recording, so that a call costs
// no copy when the spy is off.
using Arg = std::variant<std::uint64_t, const char *>;

struct Call {
    std::string name;
    std::vector<Value> args;
    Value result;
};

// Turns recording on (clearing what was recorded) or off.
void Start();
void Stop();
void Clear();
const std::vector<Call> &Calls();
std::string Format(const Call &call);

// Calls `observer` with every call as it is recorded (null to stop), so a test can look at the
// state of the system at that moment.
void Observe(std::function<void(const Call &)> observer);

// Makes `op` fail for `count` calls, after letting the next `skip` calls through.
void FailNext(std::string_view op, int count, int skip = 0);
void ClearFaults();

namespace detail {
extern int g_armedFaults;
void Record(std::string_view name, std::initializer_list<Arg> args, Arg result);
std::size_t Begin(std::string_view name, std::initializer_list<Arg> args);
void End(std::size_t index, Arg result);
bool ConsumeFault(std::string_view op);
} // namespace detail

inline bool Recording()
{
    return wpSpyRecording;
}

// True when `op` is to fail now; costs one load while no fault is armed.
inline bool ShouldFail(std::string_view op)
{
    return detail::g_armedFaults != 0 && detail::ConsumeFault(op);
}

// An argument the API passes: integers, handles and pointers; texts through Text.
template <typename T> Arg V(T v)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v));
    else
        return static_cast<std::uint64_t>(v);
}
inline Arg Text(const char *psz)
{
    return psz ? psz : "(null)";
}

// Records one call when recording is on, then hands back its result.
template <typename R> R Ret(std::string_view name, R result, std::initializer_list<Arg> args)
{
    if (Recording())
        detail::Record(name, args, V(result));
    return result;
}
// Records a call that may make further platform calls: it takes its place in the record when it
// starts, so nested calls follow it, and gets its result when `body` returns.
template <typename F> auto Nested(std::string_view name, std::initializer_list<Arg> args, F &&body)
{
    if (!Recording())
        return body();
    std::size_t index = detail::Begin(name, args);
    auto result = body();
    detail::End(index, V(result));
    return result;
}
inline void Note(std::string_view name, std::initializer_list<Arg> args)
{
    if (Recording())
        detail::Record(name, args, Arg{std::uint64_t{0}});
}

} // namespace spy
