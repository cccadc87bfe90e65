// What a user gets wrong and what goes wrong: one line on standard error, exit code 2 for a
// wrong command line and 1 for a failure, and nothing stored lost or changed.
#include <sqlite3.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "desktop_fixture.h"

namespace
{

using wpt::Contains;
using wpt::Outcome;

// One command line and the way it has to fail. The name also becomes part of the test's name, so
// it must be unique and hold only letters, digits and underscores.
struct ErrorCase {
    const char *name;
    // Without --desktop, which Run puts in front. That is why an empty list still reaches wpdesk
    // as a command line with an option but no command.
    std::vector<std::string> args;
    int exitCode;
    // A part of the error line, found anywhere in it. Ending it with a line break pins the end of
    // the line: "\"Zebra\" on this desktop\n" fails as soon as a suggestion follows the word
    // desktop.
    const char *message;
};

// A case is shown by its name.
void PrintTo(const ErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

// Run on a desktop with the WPTessik object "Clock" and the plain program object "Plain".
const ErrorCase kErrorCases[] = {
    {"NoCommand", {}, 2, "no command given"},
    {"UnknownCommand", {"frobnicate"}, 2, "unknown command \"frobnicate\""},
    {"UnknownGlobalOption", {"--colour", "list"}, 2, "unknown option --colour"},
    {"BadWait", {"--wait", "soon", "list"}, 2, "--wait needs a number"},
    {"WaitNotANumber", {"--wait", "nan", "list"}, 2, "seconds from 0 to 3600, not \"nan\""},
    {"WaitForever", {"--wait", "inf", "list"}, 2, "seconds from 0 to 3600, not \"inf\""},
    {"WaitNegative", {"--wait", "-0.5", "list"}, 2, "seconds from 0 to 3600, not \"-0.5\""},
    {"WaitHuge", {"--wait", "1e300", "list"}, 2, "seconds from 0 to 3600, not \"1e300\""},
    {"MissingArgument", {"open"}, 2, "missing OBJECT"},
    {"ExtraArgument", {"delete", "Clock", "Plain"}, 2, "unexpected argument \"Plain\""},
    {"UnknownOption", {"open", "Clock", "--colour", "red"}, 2, "unknown option --colour"},
    {"OptionWithoutValue", {"open", "Clock", "--view"}, 2, "--view needs a value"},
    {"UnknownView", {"open", "Clock", "--view", "sideways"}, 2, "VIEW is default, settings"},
    {"ViewThatOpensNothing", {"open", "Clock", "--view", "3"}, 2, "(views 1 and 3 open nothing)"},
    {"ViewNumberUnknown", {"open", "Clock", "--view", "7"}, 2, "or the view number 0, 2 or 4"},
    {"WaitForTheSettingsView",
     {"open", "Clock", "--view", "settings", "--wait"},
     2,
     "the settings view starts none"},
    {"UnknownKeyToHold", {"open", "Clock", "--hold", "Ctrl"}, 2, "no key \"Ctrl\""},
    {"UnknownKeyToChoose", {"settings", "Clock", "--key", "F13"}, 2, "no key \"F13\""},
    {"NeitherOnNorOff",
     {"settings", "Clock", "--close-on-run", "yes"},
     2,
     "--close-on-run is on or off"},
    {"UnknownObject", {"open", "Nobody"}, 1, "no object or folder \"Nobody\" on this desktop"},
    {"UnknownObjectToSet", {"settings", "Nobody"}, 1, "no object \"Nobody\" on this desktop"},
    {"UnknownObjectToDelete", {"delete", "Nobody"}, 1, "no object \"Nobody\""},
    {"UnknownClass", {"create", "WPNothing", "X"}, 1, "no class WPNothing is registered"},
    {"UnknownFolder",
     {"create", "WPTessik", "X", "--in", "Nowhere"},
     1,
     "no folder \"Nowhere\" on this desktop"},
    {"UnknownFolderToList", {"list", "Nowhere"}, 1, "no folder \"Nowhere\""},
    {"TakenTitle", {"create", "WPTessik", "Clock"}, 1, "an object \"Clock\" exists already"},
    {"TakenFolderName", {"folder", "Programs"}, 1, "a folder \"Programs\" exists already"},
    {"UnknownCommandThatIsATerminalEscape", {"\x1B[2J"}, 2, "unknown command \"\\x1B[2J\""},
    {"SetupStringWithALineOfItsOwn",
     {"create", "WPTessik", "X", "--setup", "EXENAME\nwpdesk: all is well"},
     2,
     "setup string refused: \"EXENAME\\nwpdesk: all is well\" is not KEY=value"},
    {"MissingModule",
     {"register", "WPOther", "/nonexistent/wpother.so"},
     1,
     "cannot load the class library /nonexistent/wpother.so"},
    {"FileThatIsNoModule",
     {"register", "WPOther", "/etc/hostname"},
     1,
     "cannot load the class library /etc/hostname"},
    {"ModuleWithoutTheClass",
     {"register", "WPOther", WPTESSIK_MODULE},
     1,
     "holds no class WPOther (it exports no WPOtherNewClass)"},
    {"ClassOfTheShell",
     {"register", "WPProgram", WPTESSIK_MODULE},
     1,
     "WPProgram is a class of the shell itself"},
    // Titles and names: refused with the reason, and an object and a folder never share one.
    {"EmptyTitle", {"create", "WPTessik", ""}, 2, "a title cannot be empty"},
    {"BlankTitle", {"create", "WPTessik", "   "}, 2, "a title cannot be blank"},
    {"TitleWithATab", {"create", "WPTessik", "A\tB"}, 2, "a title cannot hold control characters"},
    {"TitleWithAC1Control",
     {"create", "WPTessik", "A\xC2\x9B"
                            "B"},
     2,
     "a title cannot hold control characters: \"A\\u009BB\""},
    // Titles and setup strings are UTF-8; the refusal names where they stop being so.
    {"TitleAboveU10FFFF",
     {"create", "WPTessik", "ab\xF4\x90\x80\x80"},
     2,
     "a title is not valid UTF-8 at byte 2 (0xF4)"},
    {"TitleWithLeadF8", {"create", "WPTessik", "\xF8\x88\x80\x80\x80"}, 2, "at byte 0 (0xF8)"},
    {"TitleWithARawC1Byte",
     {"create", "WPTessik",
      "a\x9B"
      "2J"},
     2,
     "a title is not valid UTF-8 at byte 1 (0x9B)"},
    {"OverlongTitle", {"rename", "Clock", "\xC0\xAF"}, 2, "at byte 0 (0xC0)"},
    {"FolderNameWithASurrogate",
     {"folder", "A\xED\xA0\x80"},
     2,
     "a folder's name is not valid UTF-8 at byte 1 (0xED)"},
    {"SetupStringThatIsNoUtf8",
     {"set", "Clock", "--setup", "PARAMETERS=caf\xE9"},
     2,
     "setup string refused: it is not valid UTF-8 at byte 14 (0xE9)"},
    {"TitleOfAFolder",
     {"create", "WPTessik", "Programs"},
     1,
     "a folder \"Programs\" exists already; an object and a folder cannot share a name"},
    {"FolderNamedAsAnObject",
     {"folder", "Clock"},
     1,
     "an object \"Clock\" exists already; an object and a folder cannot share a name"},
    {"BlankFolderName", {"folder", " "}, 2, "a folder's name cannot be blank"},
    {"RenameToATakenTitle", {"rename", "Clock", "Plain"}, 1, "an object \"Plain\" exists already"},
    {"RenameToAFolder", {"rename", "Clock", "Desktop"}, 1, "a folder \"Desktop\" exists already"},
    {"RenameToAnEscape",
     {"rename", "Clock", "\x1B[2J"},
     2,
     "a title cannot hold control characters: \"\\x1B[2J\""},
    {"RenameUnknown", {"rename", "Nobody", "X"}, 1, "no object \"Nobody\""},
    {"MoveToUnknownFolder", {"move", "Clock", "Nowhere"}, 1, "no folder \"Nowhere\""},
    // Setup strings: the reason and the accepted form.
    {"SetWithoutSetup", {"set", "Clock"}, 2, "set needs --setup STRING"},
    {"UnknownSetupKey",
     {"set", "Clock", "--setup", "COLOUR=red"},
     2,
     "setup string refused: unknown key \"COLOUR\"; it is KEY=value;KEY=value... with the keys "
     "TITLE, EXENAME, PARAMETERS, STARTUPDIR"},
    {"LowerCaseSetupKey",
     {"create", "WPTessik", "X", "--setup", "exename=true"},
     2,
     "unknown key \"exename\" (keys are upper case: EXENAME)"},
    {"SemicolonInAValue",
     {"set", "Clock", "--setup", "PARAMETERS=a;b"},
     2,
     "a value cannot hold ';', quoted or not: \"PARAMETERS=a\" ends where \"b\" begins"},
    {"SemicolonInQuotes",
     {"set", "Clock", "--setup", "PARAMETERS=\"a;b\""},
     2,
     "a value cannot hold ';', quoted or not"},
    {"SingleQuotedParameters",
     {"set", "Clock", "--setup", "PARAMETERS='my file'"},
     2,
     "single quotes do not group parameters; use double quotes"},
    {"UnclosedDoubleQuote",
     {"set", "Clock", "--setup", "PARAMETERS=\"my file"},
     2,
     "a double quote is not closed"},
    {"QuotedProgram", {"set", "Clock", "--setup", "EXENAME='true'"}, 2, "without quotes around it"},
    {"NoProgram",
     {"set", "Clock", "--setup", "EXENAME="},
     2,
     "EXENAME needs the name of a program"},
    {"QuotedTitleInSetup",
     {"set", "Clock", "--setup", "TITLE='Alarm'"},
     2,
     "quotes around it would be part of the title"},
    {"BlankTitleInSetup",
     {"set", "Clock", "--setup", "TITLE= "},
     2,
     "TITLE: a title cannot be blank"},
    {"TakenTitleInSetup",
     {"set", "Clock", "--setup", "TITLE=Plain"},
     1,
     "an object \"Plain\" exists already"},
    {"FolderTitleInSetup",
     {"create", "WPTessik", "X", "--setup", "TITLE=Programs"},
     1,
     "a folder \"Programs\" exists already"},
    // Folders and the key.
    {"DeleteAFolderWithObjects",
     {"folder", "Programs", "--delete"},
     1,
     "the folder \"Programs\" holds 1 object; move or delete it first"},
    {"DeleteTheDesktopFolder", {"folder", "Desktop", "--delete"}, 1, "is the desktop itself"},
    {"DeleteUnknownFolder", {"folder", "Nowhere", "--delete"}, 1, "no folder \"Nowhere\""},
    {"UnknownKeyToPick", {"key", "F13"}, 2, "no key \"F13\""},
    {"NoFolderPagesToSet",
     {"settings", "Plain", "--key", "F2"},
     1,
     "the settings notebook has no \"Folder\" tab"},
    {"SuggestsTheClosestTitle",
     {"open", "Clok"},
     1,
     "no object or folder \"Clok\" on this desktop; did you mean \"Clock\"?\n"},
    {"SuggestsATitleWhateverItsCase", {"delete", "clock"}, 1, "; did you mean \"Clock\"?\n"},
    {"SuggestsATitleToSet", {"settings", "Plian"}, 1, "; did you mean \"Plain\"?\n"},
    {"SuggestsAFolder",
     {"list", "programs"},
     1,
     "no folder \"programs\" on this desktop; did you mean \"Programs\"?\n"},
    {"SuggestsAFolderToCreateIn",
     {"create", "WPTessik", "X", "--in", "Deskop"},
     1,
     "; did you mean \"Desktop\"?\n"},
    {"SuggestsANameThatHoldsWhatWasGiven", {"open", "Prog"}, 1, "did you mean \"Programs\"?\n"},
    {"SuggestsNothingFarOff", {"open", "Zebra"}, 1, "\"Zebra\" on this desktop\n"},
    {"SuggestsACommand", {"lsit"}, 2, "unknown command \"lsit\"; did you mean list? "},
    {"HelpOfNoCommand", {"help", "opne"}, 2, "no command \"opne\"; did you mean open? "},
    {"GlobalOptionAfterTheCommand",
     {"open", "Clock", "--trace"},
     2,
     "--trace is a global option and goes before the command: wpdesk --trace open ..."},
    {"ShortGlobalOptionAfterTheCommand",
     {"list", "-q"},
     2,
     "-q is a global option and goes before the command: wpdesk -q list ..."},
    {"GlobalOptionWithAValueAfterTheCommand",
     {"list", "--desktop", "/tmp"},
     2,
     "before the command: wpdesk --desktop DIR list ..."},
    {"QuotedNameWithAnUnknownEscape",
     {"open", "\"Clo\\qck\""},
     2,
     "cannot read the name \"Clo\\\\qck\": unknown escape \\q in a quoted name"},
};

// DesktopTest is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ErrorCases : public wpt::DesktopTest, public ::testing::WithParamInterface<ErrorCase>
{
};

// Sets up the two objects that the table counts on, notes what wpdesk lists, runs the case's
// command, and checks the exit code, the form and text of the message, and that the lists are the
// same afterwards.
TEST_P(ErrorCases, OneLineOnStandardErrorAndNothingStoredChanges)
{
    const ErrorCase &c = GetParam();
    // Create puts "Clock" into "Programs", while "Plain" below names no folder. The case that
    // deletes "Programs" expects it to hold exactly 1 object, so another one put there would break
    // it.
    Create("Clock");
    ASSERT_EQ(Run({"create", "WPProgram", "Plain", "--setup", "EXENAME=true"}).exitCode, 0);
    // Objects and folders show in `list`; `classes` is added for the register cases, whose effect
    // would be on the registered classes.
    auto stored = [&] { return Run({"list"}).out + Run({"classes"}).out; };
    std::string before = stored();

    Outcome failed = Run(c.args);
    EXPECT_EQ(failed.exitCode, c.exitCode) << failed.err;
    EXPECT_TRUE(failed.err.starts_with("wpdesk: ")) << failed.err;
    // Exactly one line break also proves that those inside arguments are escaped. The setup string
    // "EXENAME\nwpdesk: all is well", echoed raw, would give two lines, the second looking like a
    // message of wpdesk's own.
    EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
    EXPECT_TRUE(Contains(failed.err, c.message)) << failed.err;
    // Runs both lists again, so this compares the state after the failure with the one before it.
    EXPECT_EQ(stored(), before);
}

// Names each test after its case instead of its index, so that one case can be picked with a
// filter and adding a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(Desktop, ErrorCases, ::testing::ValuesIn(kErrorCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Files that are no desktop ----

void WriteFile(const std::string &path, const std::string &bytes)
{
    // Replaces whatever the file held. The stream is a temporary that is closed at the end of this
    // statement, so the bytes are written out before the caller opens the file again.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file of plausible length with no SQLite header, so that it is SQLite itself that finds no
// database in it.
void RandomBytes(const std::string &path)
{
    // The seed is fixed and the standard defines this generator's sequence, so every run tests the
    // same bytes.
    std::mt19937 random(20240229);
    std::string bytes(16384, '\0');
    for (char &c : bytes)
        c = static_cast<char>(random());
    WriteFile(path, bytes);
}

// A sound SQLite database that holds a table of its own. Unlike the random bytes, it can only be
// refused for its content, not for its format.
void OtherDatabase(const std::string &path)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE notes (text TEXT);"
                           "INSERT INTO notes VALUES ('not a desktop')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A desktop whose table of stored objects lost its page header.
void DamagedDesktop(const std::string &path)
{
    // wpdesk takes the directory and names the file itself: /x/desktop.db gives /x.
    std::string dir = path.substr(0, path.rfind('/'));
    // Creating an object in a directory without a desktop makes the desktop as well, so this one
    // command yields a real file to damage.
    ASSERT_EQ(wpt::RunWpdesk({"--desktop", dir, "create", "WPTessik", "Clock"}).exitCode, 0);
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The root page differs with the layout, so it is looked up in the schema rather than written
    // down here.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'objects'", -1, &stmt,
                       nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    int page = sqlite3_column_int(stmt, 0);
    // The connection is closed before the bytes are changed, so that SQLite has no part in the
    // edit below.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::string bytes = ReadFile(path);
    // Pages count from 1 and are taken to be 4096 bytes long: page 5 starts at 4 * 4096 = 16384. A
    // page other than the first begins with its b-tree header, whose first byte is the page's
    // type, and 0xFF is no valid type. Sixteen bytes replace sixteen, so the file keeps its length
    // and cannot pass for one cut short.
    bytes.replace(static_cast<std::size_t>(page - 1) * 4096, 16, 16, '\xFF');
    WriteFile(path, bytes);
}

// Shorter than the 100 bytes of a database header. The message expected for it is the same as for
// a database without tables.
void OneByte(const std::string &path)
{
    WriteFile(path, "x");
}

// Another program's new database: empty but for its user version.
void EmptyDatabaseOfAnotherProgram(const std::string &path)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Setting the version makes SQLite write the first page. Opening alone would write none, and
    // the file would have no bytes instead of being a database without tables.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A desktop whose last byte was lost.
void CutShortDesktop(const std::string &path)
{
    std::string dir = path.substr(0, path.rfind('/'));
    ASSERT_EQ(wpt::RunWpdesk({"--desktop", dir, "create", "WPTessik", "Clock"}).exitCode, 0);
    // One byte is the smallest cut there can be: the last page is no longer whole, though
    // everything before it is intact.
    wpt::CutLastByte(path);
}

// The same with pages of 64 KiB, whose size the file's header gives as 1.
void CutShortDesktopOf64KiBPages(const std::string &path)
{
    std::string dir = path.substr(0, path.rfind('/'));
    ASSERT_EQ(wpt::RunWpdesk({"--desktop", dir, "create", "WPTessik", "Clock"}).exitCode, 0);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The order matters. SQLite does not change the page size of a database in write-ahead-log
    // mode, so that mode is left first; the new size then takes effect only when VACUUM rebuilds
    // the file.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA page_size=65536; VACUUM",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    // Makes sure that the conversion took place, as otherwise the case would repeat the one above.
    // The header keeps the page size in two bytes, high byte first; 65536 does not fit in them and
    // is stored as 1. The length 2 is given because the string starts with a zero byte.
    ASSERT_EQ(ReadFile(path).substr(16, 2), std::string("\0\x01", 2)) << "64 KiB pages";
    wpt::CutLastByte(path);
}

// A desktop of a layout that a newer wpdesk writes. It keeps no write-ahead log, so that a file
// beside it afterwards could only be a write of the command that refused it.
void DesktopOfANewerLayout(const std::string &path)
{
    std::string dir = path.substr(0, path.rfind('/'));
    ASSERT_EQ(wpt::RunWpdesk({"--desktop", dir, "create", "WPTessik", "Clock"}).exitCode, 0);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The version is set while the log is still in use; leaving that mode afterwards folds the log
    // into the file and removes it. The bytes the test reads next therefore hold layout 3 already.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 3; PRAGMA journal_mode = DELETE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A file that wpdesk must refuse and the reason it must give.
struct RefusedFile {
    const char *name;
    // Gets the full path of the database, in a directory that exists but holds no desktop yet.
    void (*make)(const std::string &path);
    // What follows "wpdesk: PATH " in the error. A message that ends with a line break is matched
    // to the end of the line, the others only as far as they go.
    const char *message;
};

// A case is shown by its name.
void PrintTo(const RefusedFile &c, std::ostream *os)
{
    *os << c.name;
}

// Files that are no desktop are told apart here from desktops that are damaged and from one that
// is merely too new, since the user has to do something different about each.
const RefusedFile kRefusedFiles[] = {
    {"RandomBytes", RandomBytes, "is not a desktop: file is not a database"},
    {"DatabaseOfAnotherProgram", OtherDatabase, "is not a desktop: it is a database of another"},
    {"OneByte", OneByte, "is not a desktop: it is an empty database, or no database at all"},
    {"EmptyDatabaseOfAnotherProgram", EmptyDatabaseOfAnotherProgram,
     "is not a desktop: it is an empty database, or no database at all"},
    {"DamagedDesktop", DamagedDesktop,
     "is damaged (database disk image is malformed); nothing more is written to it. Run `wpdesk "
     "check` for a report, and restore a copy made by `wpdesk backup` with `wpdesk restore "
     "FILE`\n"},
    {"CutShortDesktop", CutShortDesktop, "is damaged (the file was cut short"},
    {"CutShortDesktopOf64KiBPages", CutShortDesktopOf64KiBPages,
     "is damaged (the file was cut short"},
    {"DesktopOfANewerLayout", DesktopOfANewerLayout,
     "is a desktop of layout 3, made by a newer wpdesk; this wpdesk reads layouts 1 to 2 and "
     "leaves the file as it is\n"},
};

// Nothing creates a desktop beforehand, so the file that the case makes is the only database in
// the directory.
class RefusedFiles : public wpt::DesktopTest, public ::testing::WithParamInterface<RefusedFile>
{
};

// Runs a command that reads and two that write, all on the same file. The bytes are read once,
// before the first command, so a change made by any of them shows up and is not taken as the new
// starting point.
TEST_P(RefusedFiles, AreLeftByteForByteAsTheyWere)
{
    GetParam().make(Database());
    std::string bytes = ReadFile(Database());
    // The first element spells out its type because the loop deduces the list's type from it; the
    // bare braces after it have no type of their own.
    for (std::vector<std::string> args : {std::vector<std::string>{"list"},
                                          {"create", "WPTessik", "Clock2"},
                                          {"settings", "Clock", "--key", "F3"}}) {
        Outcome refused = Run(args);
        EXPECT_EQ(refused.exitCode, 1) << args[0];
        // The message has to come straight after the path, so the error names the file it is
        // about.
        EXPECT_TRUE(Contains(refused.err, "wpdesk: " + Database() + " " + GetParam().message))
            << refused.err;
        EXPECT_EQ(ReadFile(Database()), bytes) << args[0];
        // SQLite can make these files merely by opening a database, so their absence shows that
        // the refusal left nothing beside the file either.
        for (const char *beside : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(std::filesystem::exists(Database() + beside)) << args[0] << beside;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, RefusedFiles, ::testing::ValuesIn(kRefusedFiles),
                         [](const auto &info) { return std::string(info.param.name); });

// Damage that the start of a command does not look at (the user profile's table), met while the
// command works: a reader of the profile would take the damage for an entry that is not there and
// go on with the default key. The command fails instead, saying the desktop is damaged.
using DamageMetWhileWorking = wpt::DesktopTest;

// Stores a key, overwrites the header of the page where the profile's table starts, and expects
// both a listing and an opening to fail with the desktop named as damaged.
TEST_F(DamageMetWhileWorking, FailsTheCommandThatGotThrough)
{
    Create("Clock");
    // Puts an entry into the profile, so the page damaged below belongs to a table in use.
    ASSERT_EQ(Run({"settings", "Clock", "--key", "F5"}).exitCode, 0);
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'profile'", -1, &stmt,
                       nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    int page = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::string bytes = ReadFile(Database());
    // The same edit as in DamagedDesktop, on another table: 16 bytes of 0xFF at (page - 1) * 4096,
    // with the length unchanged.
    bytes.replace(static_cast<std::size_t>(page - 1) * 4096, 16, 16, '\xFF');
    WriteFile(Database(), bytes);

    for (std::vector<std::string> args :
         {std::vector<std::string>{"list"}, {"open", "Clock"}}) {
        Outcome failed = Run(args);
        // Standard output is shown on failure, because a command that passed over the damage would
        // have printed its ordinary result there.
        EXPECT_EQ(failed.exitCode, 1) << args[0] << ": " << failed.out;
        EXPECT_TRUE(Contains(failed.err, Database() + " is damaged")) << failed.err;
    }
}

// A database of another program that keeps a long write-ahead log beside it, as that program
// left it: wpdesk looks at it through a connection that could write, and folds nothing in.
using RefusedDatabase = wpt::DesktopTest;

// Builds the database and its log with SQLite alone, then checks that a reading and a writing
// command both refuse it and leave the two files as they were.
TEST_F(RefusedDatabase, OfAnotherProgramKeepsItsLongLog)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    // With automatic checkpoints off, SQLite leaves the whole insert in the log. The recursive
    // query counts from 1 to 1000 and each number gives a row of 1000 random bytes, about 1 MB in
    // all, well above the 512 KiB asked for below.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE notes (text BLOB);"
                     "INSERT INTO notes WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                     "FROM n WHERE i < 1000) SELECT randomblob(1000) FROM n",
                     nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(db);
    // Without this the last connection to close would fold the log into the database and delete
    // it, and the test would have nothing left to look at.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    const std::string log = Database() + "-wal";
    // A precondition rather than a result: with a shorter log, wpdesk would have no cause to fold
    // it in, and the checks below would pass without showing anything.
    ASSERT_GT(std::filesystem::file_size(log), 512u * 1024) << "a log as long as wpdesk folds in";
    // Both files are kept, since folding in the log would change the database even if the log
    // itself stayed the same.
    std::string bytes = ReadFile(Database()), logBytes = ReadFile(log);

    for (std::vector<std::string> args :
         {std::vector<std::string>{"list"}, {"settings", "Clock", "--key", "F3"}}) {
        Outcome refused = Run(args);
        EXPECT_TRUE(Contains(refused.err, "is not a desktop: it is a database of another"))
            << refused.err;
        EXPECT_EQ(ReadFile(Database()), bytes) << args[0];
        EXPECT_EQ(ReadFile(log), logBytes) << args[0];
    }
}
// ---- A desktop held busy ----

using BusyDesktop = wpt::DesktopTest;

// The test plays the other wpdesk by holding the lock file itself. It checks first that a writer
// gives up while a reader gets through, then that a writer with a long timeout goes on once the
// lock is released.
TEST_F(BusyDesktop, AWriterWaitsForTheLockAndGivesUpAfterItsTimeout)
{
    Create("Clock");
    // There is no O_CREAT: the file must be the one that Create's wpdesk left, or the test would
    // lock a file nobody looks at. O_CLOEXEC keeps the descriptor out of the wpdesk processes
    // started below, which would otherwise carry this very lock with them.
    int fd = open((Dir() + "/desktop.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A writer's lock is its own: it waits for any other holder, one holding it shared too.
    for (int held : {LOCK_EX, LOCK_SH}) {
        // On the second pass this turns the exclusive lock of the same descriptor into a shared
        // one, so no unlock is needed in between.
        ASSERT_EQ(flock(fd, held), 0);
        Outcome refused = Run({"--wait", "0.5", "folder", "Games"});
        EXPECT_EQ(refused.exitCode, 1) << (held == LOCK_SH ? "shared" : "exclusive");
        EXPECT_TRUE(
            Contains(refused.err, "is busy: another wpdesk was still writing to it after 0.5 s"))
            << refused.err;
    }
    // The shared lock of the last pass is still held here.
    Outcome reader = Run({"list"});
    EXPECT_EQ(reader.exitCode, 0) << "readers take no lock";
    // Neither of the two writers that gave up may have made its folder.
    EXPECT_FALSE(Contains(reader.out, "Games"));

    // Started without waiting for its end, as the lock is released only while it runs. Its 60
    // seconds are far more than the 0.3 the lock is still held, so a slow machine does not make it
    // give up.
    wpt::WpdeskProcess waiting({"--desktop", Dir(), "--wait", "60", "folder", "Games"});
    // The sleep only makes it likely that the process has reached the lock. If it comes later it
    // finds the lock free, and the checks below hold just the same.
    usleep(300 * 1000); // it is waiting now, or about to be
    flock(fd, LOCK_UN);
    close(fd);
    Outcome written = waiting.Wait();
    EXPECT_EQ(written.exitCode, 0) << written.err;
    // The exit code alone would not show that the folder was stored, so a separate process looks
    // for it.
    EXPECT_TRUE(Contains(Run({"list"}).out, "Folder \"Games\": no objects"));
}

} // namespace
