// A disk that fills up under a command: the command's changes are one commit at its end, and when
// that commit cannot be written the command fails, tells nothing as stored, and the desktop keeps
// what it held.
#include <cstdlib>

#include "desktop_fixture.h"

namespace
{

using wpt::Contains;
using wpt::Outcome;

class FullDisk : public wpt::DesktopTest
{
  protected:
    // wpdesk --desktop DIR ARGS... with no room left for the desktop's log.
    Outcome RunOnFullDisk(std::vector<std::string> args)
    {
        const char *asan = std::getenv("ASAN_OPTIONS");
        args.insert(args.begin(), {"--desktop", Dir()});
        return wpt::RunWpdesk(args, {},
                              {"LD_PRELOAD=" WPT_FULL_DISK, "WPT_FULL_DISK_FOR=desktop.db-wal",
                               // The sanitizers' runtime then is not the first library loaded.
                               std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                                   ":verify_asan_link_order=0"});
    }
};

TEST_F(FullDisk, ACommandWhoseCommitFailsFailsAndChangesNothing)
{
    Create("Clock");
    const std::string listed = Run({"list"}).out;
    struct Case {
        std::vector<std::string> args;
        const char *storedOnly; // what the command may say only once its change is stored
    } const cases[] = {
        {{"settings", "Clock", "--key", "F5", "--close-on-run", "on"}, "Saved"},
        {{"folder", "Games"}, nullptr},
        {{"create", "WPTessik", "Editor", "--setup", "EXENAME=true"}, nullptr},
        {{"delete", "Clock"}, nullptr},
    };
    for (const Case &c : cases) {
        Outcome failed = RunOnFullDisk(c.args);
        EXPECT_EQ(failed.exitCode, 1) << c.args[0] << ": " << failed.out;
        EXPECT_TRUE(Contains(failed.err, "database or disk is full")) << failed.err;
        if (c.storedOnly) {
            EXPECT_FALSE(Contains(failed.out, c.storedOnly)) << failed.out;
        }
        EXPECT_EQ(Run({"list"}).out, listed) << c.args[0];
    }
    EXPECT_EQ(KeyEntry(), std::nullopt);
    EXPECT_EQ(StoredFlags("Clock"), wpt::Bytes(0));
}

} // namespace
