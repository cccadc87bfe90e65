// Where a desktop lives and what it keeps: its directory, its class libraries, its folders and
// objects.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sqlite3.h>

#include "desktop_fixture.h"

namespace {

using wpt::Contains;
using wpt::Outcome;

// Checks where wpdesk puts a desktop, who may read it, which links it refuses and what its
// database keeps. The commands run as processes of their own, so whatever one test step sees of an
// earlier one has gone through the files. Locations and refused links come from tables that feed
// parameterised tests; the other tests walk through a story or a local table in order, each step
// building on the desktop the last one left. Where output cannot tell enough, the tests look at
// permissions, at raw bytes, or at the database's write-ahead log, whose commits CommitsInLog
// counts.
struct Location {
    const char *name;
    std::vector<std::string> environment; // "ROOT" stands for the test's directory
    std::string desktop;                  // relative to the test's directory
};

// GoogleTest finds this by the type's namespace and prints the name for a failing case; without it
// the parameter would be shown as raw bytes.
void PrintTo(const Location &c, std::ostream *os)
{
    *os << c.name;
}

// The rows give the order of precedence. The first sets both variables and WPDESK_DIR wins; each
// later row empties what came before it, and an empty variable counts as not set. WPDESK_DIR is
// the desktop's directory itself, while under the other two a wpdesk directory is added.
const Location kLocations[] = {
    {"EnvironmentVariable", {"WPDESK_DIR=ROOT/mine", "XDG_DATA_HOME=ROOT/data"}, "mine"},
    {"DataHome", {"WPDESK_DIR=", "XDG_DATA_HOME=ROOT/data"}, "data/wpdesk"},
    {"HomeDirectory",
     {"WPDESK_DIR=", "XDG_DATA_HOME=", "HOME=ROOT/home"},
     "home/.local/share/wpdesk"},
};

// The fixture brings the scratch directory; the second base adds GetParam, which gives the test
// its row.
class DesktopLocations : public wpt::DesktopTest, public ::testing::WithParamInterface<Location> {};

TEST_P(DesktopLocations, WithoutTheOptionTheEnvironmentSaysWhere)
{
    std::vector<std::string> environment;
    // Each entry is taken by value, since the row is const and "ROOT" is replaced in it:
    // WPDESK_DIR=ROOT/mine becomes the test directory followed by /mine. Entries with no ROOT,
    // such as WPDESK_DIR=, go through unchanged.
    for (std::string entry : GetParam().environment) {
        if (auto at = entry.find("ROOT"); at != std::string::npos)
            entry.replace(at, 4, Dir());
        environment.push_back(entry);
    }
    Outcome made = wpt::RunWpdesk({"init"}, {}, environment);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // Neither command is given --desktop, so list finds the desktop only if it works out the same
    // place as init did.
    Outcome listed = wpt::RunWpdesk({"list"}, {}, environment);
    std::string desktop = Dir() + "/" + GetParam().desktop;
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_TRUE(Contains(listed.out, "Desktop: " + desktop + "\n")) << listed.out;
    EXPECT_TRUE(std::filesystem::exists(desktop + "/desktop.db"));
}

// The row's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Desktop, DesktopLocations, ::testing::ValuesIn(kLocations),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopDirectory, ANewOneIsPrivateToTheUserAndOneThereAlreadyIsLeftAsItIs)
{
    ScratchDir scratch;
    // Neither data nor wpdesk exists yet, so init has to make the directory above the desktop as
    // well.
    std::filesystem::path made = scratch.Path() / "data" / "wpdesk";
    std::filesystem::path mine = scratch.Path() / "mine";
    std::filesystem::create_directory(mine);
    // Set outright, so that the starting mode does not depend on the umask the tests run under.
    std::filesystem::permissions(mine, std::filesystem::perms(0755));
    for (const auto &dir : {made, mine})
        ASSERT_EQ(wpt::RunWpdesk({"--desktop", dir.string(), "init"}).exitCode, 0) << dir;
    // A name without a directory before it is made in the working directory.
    Outcome relative = wpt::RunProcess(
        {"/bin/sh", "-c", "cd \"$0\" && exec \"$1\" --desktop here init", scratch.Path(), WPDESK});
    ASSERT_EQ(relative.exitCode, 0) << relative.err;
    for (const auto &dir : {made, scratch.Path() / "here"})
        EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms(0700)) << dir;
    EXPECT_EQ(std::filesystem::status(mine).permissions(), std::filesystem::perms(0755));
}

struct LinkCase {
    const char *name;
    const char *file; // in the desktop directory, made a link to a file that does not exist
    std::vector<std::string> args;
    const char *message;
};

void PrintTo(const LinkCase &c, std::ostream *os)
{
    *os << c.name;
}

// The lock row runs a command that writes, since the lock is for writers; for the database a
// command that only reads is enough.
const LinkCase kLinkCases[] = {
    {"Database", "desktop.db", {"list"}, "which does not exist; wpdesk does not make a desktop"},
    {"WriteLock", "desktop.lock", {"folder", "Games"}, "it is a symbolic link"},
};

class LinksToNothing : public wpt::DesktopTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinksToNothing, AreRefusedAndNotFollowed)
{
    Create("Clock");
    std::string link = Dir() + "/" + GetParam().file;
    std::string target = Dir() + "/elsewhere";
    // Removing a file that is not there is no error, so this works whether or not the lock file
    // was left behind by Create.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);

    Outcome refused = Run(GetParam().args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.err, GetParam().message)) << refused.err;
    // Opening the link with leave to create would have made this file; that it is missing shows
    // the link was not followed.
    EXPECT_FALSE(std::filesystem::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Desktop, LinksToNothing, ::testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A desktop.db that links to another desktop is refused by every command; the other desktop is
// left byte for byte as it was, and no lock is taken for it.
TEST(DesktopFile, ALinkToAnotherDesktopIsRefused)
{
    ScratchDir scratch;
    const std::string other = (scratch.Path() / "other").string();
    const std::string linked = (scratch.Path() / "linked").string();
    ASSERT_EQ(wpt::RunWpdesk({"--desktop", other, "create", "WPTessik", "Clock"}).exitCode, 0);
    std::filesystem::create_directory(linked);
    std::filesystem::create_symlink(other + "/desktop.db", linked + "/desktop.db");
    std::ifstream in(other + "/desktop.db", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // One command that reads, init, and two that change something: a new object, and the key
    // together with an object's settings.
    for (std::vector<std::string> args : {std::vector<std::string>{"list"},
                                          {"init"},
                                          {"create", "WPTessik", "Editor"},
                                          {"settings", "Clock", "--key", "F3"}}) {
        // Puts the option in front, which moves the command's name to args[2], the one the
        // messages below print.
        args.insert(args.begin(), {"--desktop", linked});
        Outcome refused = wpt::RunWpdesk(args);
        EXPECT_EQ(refused.exitCode, 1) << args[2];
        EXPECT_TRUE(Contains(refused.err, "desktop.db is a symbolic link to " + other +
                                              "/desktop.db; wpdesk works on a desktop's own file"))
            << refused.err;
        // Compared after each command and not once at the end, so that a failure names the command
        // that changed the file.
        std::ifstream now(other + "/desktop.db", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(now)), std::istreambuf_iterator<char>()),
                  bytes)
            << args[2];
    }
}

// The desktop holds the user's profile: its files are the user's alone, also in a directory that
// others may read.
TEST(DesktopFile, IsTheUsersAloneAlsoInADirectoryOthersMayRead)
{
    ScratchDir scratch;
    const std::filesystem::path shared = scratch.Path() / "shared";
    std::filesystem::create_directory(shared);
    // With 0755 others can enter and list the directory, so only the files' own mode of 0600 keeps
    // them out.
    std::filesystem::permissions(shared, std::filesystem::perms(0755));
    ASSERT_EQ(wpt::RunWpdesk({"--desktop", shared.string(), "init"}).exitCode, 0);
    ASSERT_EQ(wpt::RunWpdesk({"--desktop", shared.string(), "folder", "Games"}).exitCode, 0);
    for (const char *name : {"desktop.db", "desktop.lock"})
        EXPECT_EQ(std::filesystem::status(shared / name).permissions(),
                  std::filesystem::perms(0600))
            << name;
}

using DesktopStore = wpt::DesktopTest;

TEST_F(DesktopStore, AClassLibraryThatIsGoneIsReportedAndNothingIsLost)
{
    Create("Clock");
    ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "on"}).exitCode, 0);
    // A copy is registered, so that it can be deleted without touching the library that the other
    // tests load.
    std::string copy = Dir() + "/lib/wptessik-copy.so";
    std::filesystem::create_directories(Dir() + "/lib");
    std::filesystem::copy_file(WPTESSIK_MODULE, copy);

    Outcome registered = Run({"register", "WPTessik", copy});
    EXPECT_EQ(registered.exitCode, 0) << registered.err;
    EXPECT_EQ(Run({"classes"}).out, "WPTessik  (title \"Tessik\")\n  " + copy + "\n");
    // Shows that the copy is really in use and the setting in force before the library is taken
    // away.
    EXPECT_TRUE(wpt::ProgramsClosed(Run({"open", "Clock", "--view", "running"}).out));

    std::filesystem::remove(copy);
    std::string gone =
        "class WPTessik cannot be loaded from " + copy + ": No such file or directory";
    EXPECT_TRUE(Contains(Run({"classes"}).out, gone)) << Run({"classes"}).out;
    Outcome refused = Run({"open", "Clock"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "wpdesk: " + gone + "\n");

    ASSERT_EQ(Run({"register", "WPTessik", WPTESSIK_MODULE}).exitCode, 0);
    // The setting was made before the library went. It is kept in the desktop, not in the library,
    // so it is back as soon as the class can be loaded again.
    EXPECT_TRUE(Contains(Run({"list"}).out, "close folder upon: executing program\n"));
}

TEST_F(DesktopStore, TheBuiltInClassIsFoundBesideWpdeskWhereverTheDesktopWasMade)
{
    Create("Clock");
    ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "on"}).exitCode, 0);
    const std::string own = WPTESSIK_MODULE; // beside this build's wpdesk
    EXPECT_EQ(Run({"classes"}).out, "WPTessik  (title \"Tessik\")\n  " + own +
                                        "\n  (the library that comes with wpdesk; the desktop "
                                        "names wptessik.so)\n")
        << "a new desktop names the library, not a path of this build";
    // builtIn says whether wpdesk's own library is expected in place of the stored path. A path in
    // an earlier build's DLL directory gives way even while its file is there; a library of the
    // same name elsewhere gives way only when it is gone, so the last row alone uses the stored
    // file.
    const struct {
        const char *name;
        std::string stored;
        bool removed;
        bool builtIn;
    } cases[] = {
        {"an earlier build's library, gone", Dir() + "/old/DLL/wptessik.so", true, true},
        {"an earlier build's library, still there", Dir() + "/old/DLL/wptessik.so", false, true},
        {"a library of that name elsewhere, gone", Dir() + "/lib/wptessik.so", true, true},
        {"a library of that name elsewhere, still there", Dir() + "/lib/wptessik.so", false, false},
    };
    for (const auto &c : cases) {
        std::filesystem::create_directories(std::filesystem::path(c.stored).parent_path());
        // The file is there while it is registered and, in the rows marked removed, goes only
        // afterwards.
        std::filesystem::copy_file(WPTESSIK_MODULE, c.stored,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(Run({"register", "WPTessik", c.stored}).exitCode, 0) << c.name;
        if (c.removed)
            std::filesystem::remove(c.stored);
        std::string classes = Run({"classes"}).out;
        EXPECT_TRUE(Contains(classes, "\n  " + (c.builtIn ? own : c.stored) + "\n"))
            << c.name << "\n"
            << classes;
        // The note about the stored name appears exactly when another library stands in for it.
        // The last row uses what it stores, so no note is expected.
        EXPECT_EQ(Contains(classes, "the desktop names " + c.stored + ")"), c.builtIn)
            << c.name << ": what the desktop stores is kept\n"
            << classes;
        EXPECT_TRUE(Contains(Run({"list"}).out, "close folder upon: executing program\n"))
            << c.name;
    }
}

TEST_F(DesktopStore, FoldersKeepTheirObjectsUntilTheyAreDeleted)
{
    ASSERT_EQ(Run({"folder", "Games"}).exitCode, 0);
    Outcome created = Run({"create", "WPTessik", "Solitaire", "--in", "Games", "--setup",
                           "EXENAME=true;PARAMETERS=-n \"two words\";STARTUPDIR=/tmp"});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    std::string listed = Run({"list", "Games"}).out;
    EXPECT_TRUE(Contains(listed, "\n\nFolder \"Games\":\n"
                                 "  \"Solitaire\"  (WPTessik)\n"
                                 "      program: true -n \"two words\" (in /tmp)\n"
                                 "      close folder upon: nothing\n"))
        << listed;
    EXPECT_FALSE(Contains(listed, "Folder \"Programs\"")) << "only the folder asked for";
    // An object that closes its folder on nothing still has flags stored, with the value 0. After
    // the delete below there is no value at all, which tells a removed object from one with
    // nothing set.
    EXPECT_EQ(StoredFlags("Solitaire"), wpt::Bytes(0));

    Outcome deleted = Run({"delete", "Solitaire"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_TRUE(Contains(Run({"list"}).out, "Folder \"Games\": no objects\n"));
    EXPECT_EQ(StoredFlags("Solitaire"), std::nullopt);
}

// The commits in the desktop's write-ahead log: its frames that end a commit (a database size
// in their header) and carry the log's current salt, as the documented file format has them.
int CommitsInLog(const std::string &database)
{
    // A log that does not exist reads as empty, and the size check below then gives 0 commits.
    std::ifstream in(database + "-wal", std::ios::binary);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads four bytes, highest first: 00 00 10 00 gives 4096. The cast keeps a byte of 0x80 or
    // more from being sign-extended over the others. Nothing checks the range here, so callers
    // must keep at + 4 within the log.
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(log[at + i]);
        return value;
    };
    constexpr std::size_t kLogHeader = 32, kFrameHeader = 24;
    if (log.size() < kLogHeader)
        return 0;
    // The page size stands at byte 8 of the log's header, and each frame is its own header and one
    // page. With pages of 4096 bytes a frame takes 4120, so frames start at 32, 4152 and so on.
    std::size_t frame = kFrameHeader + word(8);
    int commits = 0;
    // The bound leaves out a frame cut short at the end and keeps the reads inside the log. Frames
    // in the middle of a commit have a size of 0, and frames left from before the log was
    // restarted carry an older salt; neither kind counts.
    for (std::size_t at = kLogHeader; at + frame <= log.size(); at += frame)
        if (word(at + 4) != 0 && word(at + 8) == word(16) && word(at + 12) == word(20))
            ++commits;
    return commits;
}

// Each writing command commits what it changes at once: one commit, one sync, also when it
// changes the user profile and an object; none when it changes nothing.
TEST_F(DesktopStore, ACommandCommitsItsChangesAtOnce)
{
    Create("Clock");
    // While another connection has the desktop open, no wpdesk is the last to close it: the log
    // stays, and its commits can be counted.
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Database().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // SQLite opens a file lazily; only this query makes the connection read the database and so
    // take part in its log.
    ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM objects", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The first row changes the key and the object in one commit. The second repeats it word for
    // word, finds nothing to change and must add none, so the order of the rows matters.
    struct Case {
        std::vector<std::string> args;
        int commits;
    } const cases[] = {
        {{"settings", "Clock", "--key", "F5", "--close-on-run", "on"}, 1},
        {{"settings", "Clock", "--key", "F5", "--close-on-run", "on"}, 0},
        {{"create", "WPTessik", "Editor", "--in", "Programs", "--setup", "EXENAME=true"}, 1},
        {{"folder", "Games"}, 1},
    };
    for (const Case &c : cases) {
        // The log grows from case to case, so only the difference across one command is that
        // command's own.
        int before = CommitsInLog(Database());
        Outcome outcome = Run(c.args);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(CommitsInLog(Database()) - before, c.commits) << c.args[0];
    }
    sqlite3_close(reader);
    // Both values come from the first row: the key entry for F5, and the flags for closing when
    // the program runs.
    EXPECT_EQ(KeyEntry(), wpt::Bytes(0x24));
    EXPECT_EQ(StoredFlags("Clock"), wpt::Bytes(2));
}

// With no wpdesk running, desktop.db alone holds the whole desktop: the last process to close it
// folds its log in and removes the log and its index. A copy of the one file is then the desktop,
// and damage done to the file is met by the next command.
TEST_F(DesktopStore, TheFileAloneIsTheWholeDesktopWhileNoWpdeskRuns)
{
    Create("Clock");
    ASSERT_EQ(Run({"settings", "Clock", "--key", "F5", "--close-on-run", "on"}).exitCode, 0);
    // Each command above has ended, so the last one to close the database must have taken both
    // files away.
    for (const char *beside : {"-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(Database() + beside)) << beside;

    const std::filesystem::path copy = scratch_.Path() / "copy";
    std::filesystem::create_directory(copy);
    // Only desktop.db is copied. Were part of the desktop still in a log, the object or the key
    // would be missing from the listing.
    std::filesystem::copy_file(Database(), copy / "desktop.db");
    Outcome listed = wpt::RunWpdesk({"--desktop", copy.string(), "list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_TRUE(Contains(listed.out, "\"Clock\"")) << listed.out;
    EXPECT_TRUE(Contains(listed.out, "Folder-closing key: F5")) << listed.out;

    {
        // Opened for reading and writing, the file is not truncated. The first 100 bytes are
        // SQLite's file header and stay whole; the damage begins right after them, at the header
        // of the first page, where 0xFF is no valid page type. The stream closes with the block,
        // so the bytes are written before the next command starts.
        std::fstream file(Database(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(100);
        file.write("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
    }
    Outcome damaged = Run({"open", "Clock"});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(Contains(damaged.err, "is damaged")) << damaged.err;
}

} // namespace
