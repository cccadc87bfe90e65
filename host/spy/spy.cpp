/*
 * Keeps the ordered call record, the observer and the list of armed faults, all shared by the
 * whole process. The header's inline helpers test a flag or a counter first and call into the
 * detail functions only when recording is on or a fault is armed. Record appends a call with its
 * result, while Begin appends one whose result End fills in later.
 */
#include "spy/spy.h"

#include <algorithm>
#include <cstdio>

#include "base/printable_text.h"

BOOL wpSpyRecording = FALSE; // C linkage, from its declaration

namespace spy {
namespace detail {
// Mirrors the size of the fault list, so every change to that list must update it too.
int g_armedFaults = 0;
} // namespace detail

namespace {

// The skip count runs down to zero before the fail count starts to.
struct Fault {
    std::string op;
    int skip;
    int count;
};

std::vector<Call> &Record()
{
    static std::vector<Call> calls;
    return calls;
}

std::function<void(const Call &)> &Observer()
{
    static std::function<void(const Call &)> observer;
    return observer;
}

std::vector<Fault> &Faults()
{
    static std::vector<Fault> faults;
    return faults;
}

std::string FormatValue(const Value &v)
{
    if (const auto *text = std::get_if<std::string>(&v))
        return text::Quoted(*text);
    char buf[32];
    // Numbers print in hexadecimal, so 255 becomes 0xff.
    std::snprintf(buf, sizeof buf, "0x%llx",
                  static_cast<unsigned long long>(std::get<std::uint64_t>(v)));
    return buf;
}

} // namespace

void Start()
{
    // Only the record is reset; the observer and armed faults stay.
    Record().clear();
    wpSpyRecording = TRUE;
}

void Stop()
{
    // The record is kept, so Calls can be read after stopping.
    wpSpyRecording = FALSE;
}
void Clear()
{
    Record().clear();
}
const std::vector<Call> &Calls()
{
    return Record();
}

std::string Format(const Call &call)
{
    std::string line = call.name + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i)
        line += (i ? ", " : "") + FormatValue(call.args[i]);
    return line + ") -> " + FormatValue(call.result);
}

void Observe(std::function<void(const Call &)> observer)
{
    Observer() = std::move(observer);
}

void FailNext(std::string_view op, int count, int skip)
{
    if (count <= 0)
        return;
    // With count 2 and skip 1, the next call passes, the two after it fail, and then the fault is
    // gone.
    Faults().push_back({std::string(op), skip, count});
    detail::g_armedFaults = static_cast<int>(Faults().size());
}

void ClearFaults()
{
    Faults().clear();
    detail::g_armedFaults = 0;
}

namespace detail {

Value Copy(const Arg &arg)
{
    // The argument holds only a pointer, so the text is copied to outlive the call.
    if (const auto *text = std::get_if<const char *>(&arg))
        return std::string(*text);
    return std::get<std::uint64_t>(arg);
}

void Record(std::string_view name, std::initializer_list<Arg> args, Arg result)
{
    std::vector<Value> values;
    values.reserve(args.size());
    for (const Arg &arg : args)
        values.push_back(Copy(arg));
    spy::Record().push_back({std::string(name), std::move(values), Copy(result)});
    // A call entered by Begin reaches the observer with result 0, before its body has run.
    if (Observer())
        Observer()(spy::Record().back());
}

std::size_t Begin(std::string_view name, std::initializer_list<Arg> args)
{
    Record(name, args, Arg{std::uint64_t{0}});
    // An index stays usable when nested calls make the vector reallocate; a reference would not.
    return spy::Record().size() - 1;
}

void End(std::size_t index, Arg result)
{
    // The record may have been cleared while the call ran.
    if (index < spy::Record().size())
        spy::Record()[index].result = Copy(result);
}

bool ConsumeFault(std::string_view op)
{
    auto &faults = Faults();
    // The first match wins, so a second fault for the same operation waits, its skip untouched,
    // until the first is used up.
    auto it =
        std::find_if(faults.begin(), faults.end(), [&](const Fault &f) { return f.op == op; });
    if (it == faults.end())
        return false;
    if (it->skip > 0) {
        --it->skip;
        return false;
    }
    if (--it->count == 0)
        faults.erase(it);
    g_armedFaults = static_cast<int>(faults.size());
    return true;
}

} // namespace detail
} // namespace spy
