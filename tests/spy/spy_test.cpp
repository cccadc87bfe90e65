/*
 * Checks the call recorder and the fault switch of the spy, along with the ExpectSequence and
 * CallsNamed helpers that read a recording.
 */
#include <gtest/gtest.h>

#include "spy/spy.h"
#include "spy_expect.h"

namespace {

TEST(Spy, RecordsOnlyWhileStartedAndInOrder)
{
    spy::Note("BeforeStart", {spy::V(1)});
    spy::Start();
    EXPECT_EQ(spy::Ret("First", 7u, {spy::V(1), spy::Text("a")}), 7u);
    spy::Note("Second", {});
    spy::Stop();
    spy::Note("AfterStop", {});

    wpt::ExpectSequence(spy::Calls(), {{"First", {1, "a"}, 7}, {"Second", {}}}, "recording window");
    // ExpectSequence passes over names it was not given, so only the count shows that BeforeStart
    // and AfterStop were left out.
    EXPECT_EQ(spy::Calls().size(), 2u);
    EXPECT_EQ(spy::Format(spy::Calls()[0]), "First(0x1, \"a\") -> 0x7");
}

TEST(Spy, NestedCallTakesItsPlaceBeforeTheCallsItMakes)
{
    spy::Start();
    // Outer takes its place before its body runs, and its result of 5 is filled in once the body
    // returns.
    int result = spy::Nested("Outer", {spy::V(1)}, [] {
        spy::Note("Inner", {});
        return 5;
    });
    EXPECT_EQ(result, 5);
    wpt::ExpectSequence(spy::Calls(), {{"Outer", {1}, 5}, {"Inner", {}}}, "nesting");
}

TEST(Spy, FaultSkipsThenFailsForCountThenDisarms)
{
    // Two failures after one skipped call: the first call passes, the second and third fail, and
    // from the fourth on the fault is used up. Other keeps a count of its own.
    spy::FailNext("Op", 2, 1);
    spy::FailNext("Other", 1);
    std::vector<bool> fails;
    for (int i = 0; i < 5; ++i)
        fails.push_back(spy::ShouldFail("Op"));
    EXPECT_EQ(fails, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_TRUE(spy::ShouldFail("Other"));
    EXPECT_FALSE(spy::ShouldFail("Other"));
}

TEST(Spy, ExpectSequenceIgnoresCallsOfOtherNames)
{
    spy::Start();
    spy::Note("A", {spy::V(1)});
    spy::Note("Noise", {});
    spy::Note("B", {spy::Text("x"), spy::V(2)});
    wpt::ExpectSequence(spy::Calls(), {{"A", {wpt::kAny}}, {"B", {"x", 2}}}, "filtered");
    EXPECT_EQ(wpt::CallsNamed(spy::Calls(), "Noise").size(), 1u);
}

} // namespace
