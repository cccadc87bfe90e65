// A class library that is cut short, on its way in or after it was registered: wpdesk refuses it
// or lists what it cannot load, the rest of the desktop stays usable, and no process crashes.
#include <filesystem>

#include "desktop_fixture.h"

namespace {

namespace fs = std::filesystem;
using wpt::Contains;
using wpt::Outcome;

// Works on copies of the class library placed in the desktop's directory, so shortening one leaves
// the built library intact. One test cuts the copy before registering it and expects a refusal
// with the reason; the other cuts it after registering and expects listings to go on working while
// commands that need the class fail. Registering the whole library again at the end shows that the
// stored object survived.
class DamagedModule : public wpt::DesktopTest {
  protected:
    // A copy of the class library in the desktop's directory.
    std::string CopyOfLibrary(const std::string &name)
    {
        std::string copy = Dir() + "/" + name;
        fs::copy_file(WPTESSIK_MODULE, copy);
        return copy;
    }
};

TEST_F(DamagedModule, RegisteringItIsRefusedAndStoresNothing)
{
    const std::uintmax_t size = fs::file_size(WPTESSIK_MODULE);
    // The lengths run from nothing to one byte less than the whole file, so that different checks
    // do the refusing. At 30 bytes even the ELF header is incomplete, as it takes 52 or 64. The
    // reason for the half file stops at the colon because what follows depends on the size of the
    // build.
    const struct {
        const char *name;
        std::uintmax_t length;
        std::string reason;
    } cases[] = {
        {"empty", 0, "the file is empty"},
        {"cut inside the ELF header", 30,
         "the file is cut short: it has 30 bytes, too few for its ELF header"},
        {"cut in the middle", size / 2, "the file is cut short: "},
        {"one byte short", size - 1,
         "the file is cut short: it has " + std::to_string(size - 1) +
             " bytes, too few for its section headers"},
    };
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    std::string classes = Run({"classes"}).out;
    for (const auto &c : cases) {
        std::string copy = Dir() + "/cut.so";
        // copy_file fails if its target exists, so the copy of the previous case has to go first;
        // on the first round there is nothing to remove, which is no error.
        fs::remove(copy);
        CopyOfLibrary("cut.so");
        fs::resize_file(copy, c.length);
        Outcome refused = Run({"register", "WPTessik", copy});
        EXPECT_EQ(refused.exitCode, 1) << c.name << ": " << refused.err;
        EXPECT_TRUE(Contains(refused.err,
                             "wpdesk: cannot load the class library " + copy + ": " + c.reason))
            << c.name << ": " << refused.err;
        // The listing taken before the first case must come back unchanged after every refusal.
        EXPECT_EQ(Run({"classes"}).out, classes) << c.name;
    }
}

TEST_F(DamagedModule, CutShortAfterRegisteringItsObjectsAreListedAndTheRestStillOpens)
{
    Create("Clock");
    ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "on"}).exitCode, 0);
    // An object of another class, which does not need the shortened library, stands for the rest
    // of the desktop.
    ASSERT_EQ(Run({"create", "WPProgram", "Plain", "--setup", "EXENAME=true"}).exitCode, 0);
    std::string copy = CopyOfLibrary("wptessik-copy.so");
    ASSERT_EQ(Run({"register", "WPTessik", copy}).exitCode, 0);
    // Cut only after registering, which would refuse a short file.
    fs::resize_file(copy, fs::file_size(copy) / 2);

    std::string cannot = "class WPTessik cannot be loaded from " + copy + ": the file is cut short";
    Outcome listed = Run({"list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    // Matching both lines as one string ties the reason to Clock and not to some other object.
    EXPECT_TRUE(Contains(listed.out, "  \"Clock\"  (WPTessik)\n      " + cannot)) << listed.out;
    EXPECT_TRUE(Contains(listed.out, "  \"Plain\"  (WPProgram)\n      program: true\n"))
        << listed.out;
    Outcome classes = Run({"classes"});
    EXPECT_EQ(classes.exitCode, 0) << classes.err;
    EXPECT_TRUE(Contains(classes.out, "WPTessik  (" + cannot)) << classes.out;

    const std::vector<std::string> refusedCommands[] = {
        {"open", "Clock"},
        {"settings", "Clock", "--close-on-run", "off"},
        {"create", "WPTessik", "Timer"},
    };
    for (const auto &args : refusedCommands) {
        Outcome refused = Run(args);
        EXPECT_EQ(refused.exitCode, 1) << args[0] << ": " << refused.err;
        // The reason must open the error text, so a different failure that merely mentions it
        // later does not pass.
        EXPECT_TRUE(refused.err.starts_with("wpdesk: " + cannot)) << args[0] << ": " << refused.err;
    }
    Outcome opened = Run({"open", "Plain", "--view", "settings"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;

    // Nothing of the object was lost: with a whole library again it is as it was.
    ASSERT_EQ(Run({"register", "WPTessik", WPTESSIK_MODULE}).exitCode, 0);
    // The option was switched on before the cut, and the refused `settings` command tried to
    // switch it off; finding it still on shows that the refusal stored nothing.
    EXPECT_TRUE(Contains(Run({"list"}).out, "close folder upon: executing program\n"));
}

} // namespace
