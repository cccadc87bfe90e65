// Changing what is on the desktop, each change a process of its own and seen by the next one:
// renaming, moving and setting up objects, deleting a folder, picking the key without an object.
// A desktop is made only by a command that writes.
#include <filesystem>

#include "desktop_fixture.h"

namespace {

using wpt::Bytes;
using wpt::Contains;
using wpt::Outcome;

// Runs commands against a scratch desktop and judges them by the text a later `list` prints. Each
// row of the case table starts from one Clock object with an option already switched on, runs its
// commands in order and then looks for pieces of text that must or must not be in the listing. Two
// tests with steps of their own follow: one picks the folder-closing key where no object is named,
// the other points reading commands at directories without a desktop before `init` makes one.
struct ChangeCase {
    const char *name;
    std::vector<std::vector<std::string>> commands; // after Create("Clock") in "Programs"
    std::vector<std::string> listed;                // in `list` afterwards
    std::vector<std::string> notListed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChangeCase; failures then show the row's name instead of its raw bytes.
void PrintTo(const ChangeCase &c, std::ostream *os)
{
    *os << c.name;
}

// The pieces are matched as plain substrings, so quotes and line breaks carry meaning: a title
// straight after its folder's line proves which folder holds it, and "Tools" without quotes must
// not occur anywhere in the listing.
const ChangeCase kChangeCases[] = {
    {"Rename",
     {{"rename", "Clock", "Alarm clock"}},
     {"Folder \"Programs\":\n  \"Alarm clock\"  (WPTessik)\n"},
     {"\"Clock\""}},
    {"Move",
     {{"folder", "Tools"}, {"move", "Clock", "Tools"}},
     {"Folder \"Programs\": no objects\n", "Folder \"Tools\":\n  \"Clock\"  (WPTessik)\n"},
     {}},
    {"SetProgram",
     {{"set", "Clock", "--setup", "EXENAME=touch;PARAMETERS=\"/tmp/a b\" -c"}},
     {"program: touch \"/tmp/a b\" -c\n"},
     {"program: true\n"}},
    {"SetTitle",
     {{"set", "Clock", "--setup", "TITLE=Bob's alarm"}},
     {"\"Bob's alarm\"  (WPTessik)"},
     {"\"Clock\""}},
    {"DeleteEmptyFolder",
     {{"folder", "Tools"}, {"folder", "Tools", "--delete"}},
     {"Folder \"Programs\":"},
     {"Tools"}},
    {"MoveBackAndDeleteTheFolder",
     {{"folder", "Tools"},
      {"move", "Clock", "Tools"},
      {"move", "Clock", "Programs"},
      {"folder", "Tools", "--delete"}},
     {"Folder \"Programs\":\n  \"Clock\"  (WPTessik)\n"},
     {"Tools"}},
    {"KeyWithoutAnObject", {{"key", "F7"}}, {"Folder-closing key: F7\n"}, {}},
};

class ChangeCases : public wpt::DesktopTest, public ::testing::WithParamInterface<ChangeCase> {};

// An option set before the row's commands must still be listed after them, so a change that
// rewrites an object from defaults fails here even if its own effect is right.
TEST_P(ChangeCases, TheChangeSurvivesARestartAndKeepsTheOptions)
{
    const ChangeCase &c = GetParam();
    Create("Clock");
    ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "on"}).exitCode, 0);
    for (const auto &command : c.commands) {
        Outcome changed = Run(command);
        // Fatal, because later commands build on earlier ones: moving Clock to Tools means nothing
        // if the folder was not made.
        ASSERT_EQ(changed.exitCode, 0) << command[0] << ": " << changed.err;
    }
    Outcome listed = Run({"list"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    for (const std::string &part : c.listed)
        EXPECT_TRUE(Contains(listed.out, part)) << part << "\n" << listed.out;
    for (const std::string &part : c.notListed)
        EXPECT_FALSE(Contains(listed.out, part)) << part << "\n" << listed.out;
    EXPECT_TRUE(Contains(listed.out, "close folder upon: executing program\n"))
        << "the object's own state is kept\n"
        << listed.out;
}

// The row's name becomes the last part of the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Desktop, ChangeCases, ::testing::ValuesIn(kChangeCases),
                         [](const auto &info) { return std::string(info.param.name); });

using DesktopChanges = wpt::DesktopTest;

TEST_F(DesktopChanges, TheKeyIsPickedOnTheKeyPageAndReadByTheNextOpen)
{
    Create("Clock");
    Outcome picked = Run({"key", "F12"});
    ASSERT_EQ(picked.exitCode, 0) << picked.err;
    EXPECT_TRUE(Contains(picked.out, "Picked \"F12\" in the list")) << picked.out;
    // Function keys are stored counting up from 0x20 for F1, so F12 is 0x1F + 12 = 0x2B.
    EXPECT_EQ(KeyEntry(), Bytes(0x2B));
    EXPECT_TRUE(wpt::ProgramsClosed(Run({"open", "Clock", "--hold", "F12"}).out));
    // Quotes enclose titles while class names stand in parentheses, so Clock's own "(WPTessik)"
    // does not match.
    EXPECT_EQ(Run({"list"}).out.find("\"WPTessik\""), std::string::npos)
        << "the object the key page belonged to is not stored";
}

TEST_F(DesktopChanges, CommandsThatOnlyReadMakeNoDesktop)
{
    const std::string missing = Dir() + "/not yet";
    const std::vector<std::string> kReaders[] = {{"list"}, {"classes"}, {"open", "Programs"}};
    for (const std::string &dir : {Dir(), missing})
        for (const auto &reader : kReaders) {
            // The directory is passed explicitly so that the same commands run both on an existing
            // empty directory and on one that does not exist.
            std::vector<std::string> args{"--desktop", dir};
            args.insert(args.end(), reader.begin(), reader.end());
            Outcome read = wpt::RunWpdesk(args);
            EXPECT_EQ(read.exitCode, 1) << reader[0];
            EXPECT_TRUE(
                Contains(read.err, "no desktop in \"" + dir + "\": make one with 'wpdesk init'"))
                << read.err;
        }
    // Has to come before `init` below, which fills this directory.
    EXPECT_TRUE(std::filesystem::is_empty(Dir())) << "nothing made in the directory";
    EXPECT_FALSE(std::filesystem::exists(missing));

    Outcome made = Run({"init"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(Contains(made.out, "Made a new desktop in")) << made.out;
    EXPECT_TRUE(Contains(Run({"init"}).out, "A desktop is in")) << "a second init changes nothing";
    EXPECT_EQ(Run({"list"}).exitCode, 0);
}

} // namespace
