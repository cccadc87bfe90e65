// wpdesk killed at any moment of a write: the database stays whole, every value in it is the one
// from before the write or the one being written, and no object is half stored. The moments are
// random; the seed is printed so that a failing run can be replayed with WPT_CRASH_SEED, and
// WPT_CRASH_TRIALS runs more trials than the suite's few.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

#include "desktop_fixture.h"
#include "desktop_snapshot.h"

namespace {

using wpt::Bytes;
using wpt::DesktopSnapshot;
using wpt::WpdeskProcess;

using KilledWriter = wpt::DesktopTest;

constexpr unsigned long kSuiteTrials = 40;

unsigned long EnvNumber(const char *name, unsigned long fallback)
{
    const char *text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// One write, and the database it leaves when it runs to its end.
struct Write {
    std::vector<std::string> args;
    DesktopSnapshot completed;
};

std::string Describe(const std::vector<std::string> &args)
{
    std::string text;
    for (const std::string &arg : args)
        text += (text.empty() ? "" : " ") + arg;
    return text;
}

// A write picked at random from what a user does to the desktop `before`.
Write PickWrite(const DesktopSnapshot &before, std::mt19937 &random, int &created)
{
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    std::vector<std::string> titles;
    for (const auto &[title, flags] : before.flags)
        titles.push_back(title);
    Write write{{}, before};
    if (titles.size() < 3 || chance(20)) {
        std::string title = "Object " + std::to_string(++created);
        write.args = {"create", "WPTessik", title, "--in", "Programs", "--setup", "EXENAME=true"};
        write.completed.flags[title] = Bytes(0);
        return write;
    }
    const std::string &title = titles[random() % titles.size()];
    if (chance(15)) {
        write.args = {"delete", title};
        write.completed.flags.erase(title);
        return write;
    }
    unsigned flags = random() % 4;
    write.args = {"settings",
                  title,
                  "--close-on-settings",
                  flags & 1 ? "on" : "off",
                  "--close-on-run",
                  flags & 2 ? "on" : "off"};
    write.completed.flags[title] = Bytes(flags);
    if (chance(50)) {
        unsigned f = 1 + random() % 12;
        write.args.insert(write.args.end(), {"--key", "F" + std::to_string(f)});
        write.completed.key = Bytes(0x1F + f); // F1 is 0x20, F12 0x2B
    }
    return write;
}

TEST_F(KilledWriter, LeavesEveryValueOldOrNewAndNoObjectHalfStored)
{
    unsigned long trials = EnvNumber("WPT_CRASH_TRIALS", kSuiteTrials);
    unsigned long seed = EnvNumber("WPT_CRASH_SEED", std::random_device()());
    std::cout << "seed " << seed << " (WPT_CRASH_SEED), " << trials << " trials\n";
    std::mt19937 random(seed);

    // A whole write of this machine, now: the kills fall anywhere within it or just after.
    auto start = std::chrono::steady_clock::now();
    for (const char *title : {"Clock", "Editor", "Terminal"})
        Create(title);
    auto writeTime = (std::chrono::steady_clock::now() - start) / 3;

    DesktopSnapshot before = wpt::ReadSnapshot(Database());
    ASSERT_EQ(before.error, "");
    int created = 0;
    unsigned long cutShort = 0;
    for (unsigned long trial = 1; trial <= trials; ++trial) {
        Write write = PickWrite(before, random, created);
        auto delay = writeTime * static_cast<double>(random() % 1500) / 1000.0;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial) + ": " +
                     Describe(write.args));

        std::vector<std::string> args = {"--desktop", Dir()};
        args.insert(args.end(), write.args.begin(), write.args.end());
        WpdeskProcess writer(args);
        std::this_thread::sleep_for(delay);
        kill(writer.Pid(), SIGKILL);
        wpt::Outcome outcome = writer.Wait();
        if (outcome.exitCode == -1)
            ++cutShort;
        else
            ASSERT_EQ(outcome.exitCode, 0) << "a write that ran to its end failed: " << outcome.err;

        DesktopSnapshot after = wpt::ReadSnapshot(Database());
        ASSERT_EQ(after.error, "");
        ASSERT_EQ(after.integrity, "ok");
        ASSERT_TRUE(after.halfMade.empty()) << after.halfMade.front();
        ASSERT_TRUE(after.flags == before.flags || after.flags == write.completed.flags)
            << "objects and flags neither as they were nor as written";
        ASSERT_TRUE(after.key == before.key || after.key == write.completed.key)
            << "folder-closing key neither as it was nor as written";
        before = after;
    }
    std::cout << cutShort << " of " << trials << " writes killed before they ended\n";
    wpt::Outcome listed = Run({"list"});
    EXPECT_EQ(listed.exitCode, 0) << "the desktop is usable after the kills: " << listed.err;
}

} // namespace
