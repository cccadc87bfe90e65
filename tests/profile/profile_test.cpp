/*
 * Checks the profile calls, which store bytes under an application and key name in an SQLite
 * database file. Each test gets a database of its own from the fixture, writes and reads through
 * the Prf calls, and compares results, lengths and untouched buffer bytes. Some tests also look at
 * the recorded calls, or make calls fail on purpose. Others reach the same file by a second way,
 * through a separate SQLite connection or a writer process, to show that the host neither misses
 * nor hides a commit. The chosen location outlives a fixture object, so it is cleared after each
 * test.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "commit_counter.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "profile/prf.h"
#include "profile/prf_host.h"
#include "spy/spy.h"
#include "spy_expect.h"

// Handed to posix_spawn so that the writer process gets this process's environment.
extern char **environ;

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<BYTE>;

constexpr PCSZ kApp = "WPTessik";
constexpr PCSZ kKey = "WPTessik";
// Fills buffers before a call. None of the test data contains this byte, so any byte a call
// changes shows.
constexpr BYTE kUntouched = 0xEE;

// A fresh desktop database file set as the user profile.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the name has to be a string that
        // can be modified.
        std::string dir = testing::TempDir() + "wpt-profile-XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
        path_ = (dir_ / "desktop.db").string();
        std::string error;
        ASSERT_TRUE(PrfSetUserProfileLocation(path_.c_str(), &error)) << error;
    }
    void TearDown() override
    {
        // The location is given up before the folder is removed, so that the host does not keep
        // using a database whose files are gone.
        PrfSetUserProfileLocation(nullptr);
        std::filesystem::remove_all(dir_);
    }

    // Stores the bytes under the given key. An empty list makes an entry of size 0, which is not
    // the same as no entry; to delete, tests call PrfWriteProfileData with null data themselves.
    static BOOL Write(PCSZ pszKey, Bytes data)
    {
        // An empty vector may have no storage, and null data would delete the entry.
        data.reserve(1);
        return PrfWriteProfileData(HINI_USERPROFILE, kApp, pszKey, data.data(),
                                   static_cast<ULONG>(data.size()));
    }
    // The entry as a 4-byte query reads it, or nullopt when the query fails.
    static std::optional<ULONG> ReadULong(PCSZ pszKey = kKey)
    {
        // Starting from zero makes a shorter entry well defined: the bytes it does not cover stay
        // 0. The length goes in as the buffer's size.
        ULONG ulValue = 0, cb = sizeof ulValue;
        if (!PrfQueryProfileData(HINI_USERPROFILE, kApp, pszKey, &ulValue, &cb))
            return std::nullopt;
        return ulValue;
    }

    // A 4-byte value as the hexadecimal digits of its bytes in memory order.
    static std::string Hex(ULONG value)
    {
        std::string hex;
        // The cast compiles only while ULONG has exactly 4 bytes. Memory order matters because the
        // text becomes a blob in SQL: on a little-endian machine 0x2B gives 2B000000, the same
        // bytes a write through the host stores.
        for (BYTE b : std::bit_cast<std::array<BYTE, 4>>(value)) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", b);
            hex += digits;
        }
        return hex;
    }

    // Runs profile_writer on this profile; its process id.
    pid_t SpawnWriter(ULONG ulFirst, ULONG cWrites) const
    {
        // These strings are kept in variables because argv holds only pointers into them, which
        // must stay valid until posix_spawn returns.
        std::string first = std::to_string(ulFirst), count = std::to_string(cWrites);
        const char *argv[] = {WPT_PROFILE_WRITER, path_.c_str(), kApp,   kKey,
                              first.c_str(),      count.c_str(), nullptr};
        pid_t pid = 0;
        // posix_spawn returns its error code directly, with 0 for success. The cast only satisfies
        // its parameter type.
        EXPECT_EQ(posix_spawn(&pid, WPT_PROFILE_WRITER, nullptr, nullptr, const_cast<char **>(argv),
                              environ),
                  0);
        return pid;
    }
    // Waits for the process to end, so it blocks as long as the writer does. Gives -1 if the wait
    // fails or a signal ended the process, which no normal exit status can be. Call it once for a
    // process, since the wait also reaps it.
    static int ExitCode(pid_t pid)
    {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(Profile, FourBytesRoundTripAndAreRecorded)
{
    // Recording starts after the fixture has set the location, so the sequence below holds only
    // this test's calls. The read made by ReadULong is the second of them.
    spy::Start();
    const ULONG ulKey = 0x24;
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, kApp, kKey, const_cast<ULONG *>(&ulKey), 4));
    EXPECT_EQ(ReadULong(), 0x24u);
    ULONG cb = 0;
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, kApp, kKey, &cb));
    EXPECT_EQ(cb, 4u);

    wpt::ExpectSequence(
        spy::Calls(),
        {{"PrfWriteProfileData", {HINI_USERPROFILE, kApp, kKey, 4, "24 00 00 00"}, TRUE},
         {"PrfQueryProfileData", {HINI_USERPROFILE, kApp, kKey, 4}, TRUE},
         {"PrfQueryProfileSize", {HINI_USERPROFILE, kApp, kKey, 4}, TRUE}},
        "write, read and size of the key entry");
}

TEST_F(Profile, QueryCopiesOnlyAWholeEntryThatFits)
{
    struct Case {
        const char *name;
        // No value means that there is no entry; an empty list means an entry without bytes, which
        // can be read successfully.
        std::optional<Bytes> stored;
        PCSZ pszApp;
        ULONG cbBuffer;
        BOOL fExpected;
    } const cases[] = {
        {"four bytes into four", Bytes{0x24, 0, 0, 0}, kApp, 4, TRUE},
        {"two bytes into four", Bytes{0x2B, 0}, kApp, 4, TRUE},
        {"empty entry", Bytes{}, kApp, 4, TRUE},
        {"eight bytes into four", Bytes{1, 2, 3, 4, 5, 6, 7, 8}, kApp, 4, FALSE},
        {"four bytes into three", Bytes{9, 0, 0, 0}, kApp, 3, FALSE},
        {"missing entry", std::nullopt, kApp, 4, FALSE},
        {"same key of another application", Bytes{9, 0, 0, 0}, "Other", 4, FALSE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left. The result is not checked, because deleting fails
        // when there is nothing to delete, as in the first case.
        PrfWriteProfileData(HINI_USERPROFILE, kApp, kKey, nullptr, 0);
        if (c.stored) {
            ASSERT_TRUE(Write(kKey, *c.stored));
        }

        // Always 8 bytes, whatever length the call is told. A copy beyond the stated length
        // therefore lands inside the array and is seen as a changed byte.
        std::array<BYTE, 8> buffer;
        buffer.fill(kUntouched);
        ULONG cb = c.cbBuffer;
        EXPECT_EQ(PrfQueryProfileData(HINI_USERPROFILE, c.pszApp, kKey, buffer.data(), &cb),
                  c.fExpected);

        std::array<BYTE, 8> expected;
        expected.fill(kUntouched);
        // A short entry changes only its own bytes: 2B 00 read into a length of 4 leaves the other
        // six bytes at the filler value.
        if (c.fExpected)
            std::copy(c.stored->begin(), c.stored->end(), expected.begin());
        EXPECT_EQ(buffer, expected);
        // On success the length becomes the entry's size, 2 for two bytes read into four. On
        // failure it keeps the value passed in.
        EXPECT_EQ(cb, c.fExpected ? c.stored->size() : c.cbBuffer);

        ULONG cbSize = 0;
        // The size can be asked for even when the read was refused for lack of room, so this
        // depends on whether the entry exists and not on fExpected.
        bool fExists = c.stored && std::string_view(c.pszApp) == kApp;
        EXPECT_EQ(PrfQueryProfileSize(HINI_USERPROFILE, c.pszApp, kKey, &cbSize), fExists);
        EXPECT_EQ(cbSize, fExists ? c.stored->size() : 0u);
    }
}

// A query with a buffer too small for the entry reads its size only: a huge entry costs no memory
// (a reader of the folder-closing key asks for four bytes), and a later query with room for the
// entry still gets its bytes.
TEST_F(Profile, AnEntryLargerThanTheBufferIsNotRead)
{
    constexpr int kHuge = 64 * 1024 * 1024;
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    // The entry is made by zeroblob inside SQLite. Building 64 MiB in a vector here would raise
    // the process's peak memory before the measurement and so hide a later read of the entry.
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO profile VALUES ('WPTessik', 'Huge', zeroblob(?1))",
                                 -1, &stmt, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_bind_int(stmt, 1, kHuge);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(ReadULong("Huge"), std::nullopt);
    ULONG cbSize = 0;
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, kApp, "Huge", &cbSize));
    EXPECT_EQ(cbSize, static_cast<ULONG>(kHuge));
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is the highest use so far and never falls. On Linux it is in KiB, so the bound is
    // 16 MiB, a quarter of the entry: reading the entry whole would exceed it.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "KiB more at the peak";

    ASSERT_TRUE(Write("Small", {1, 2, 3, 4, 5, 6}));
    std::array<BYTE, 8> buffer{};
    ULONG cb = 4;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, kApp, "Small", buffer.data(), &cb));
    // The buffer has 8 bytes throughout; only the stated length changes. It is set again because
    // the length is both input and output.
    cb = 8;
    EXPECT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, kApp, "Small", buffer.data(), &cb));
    EXPECT_EQ(cb, 6u);
    EXPECT_EQ(buffer, (std::array<BYTE, 8>{1, 2, 3, 4, 5, 6, 0, 0}));
}

TEST_F(Profile, NullDataDeletesOnlyThatKey)
{
    ASSERT_TRUE(Write(kKey, {0x24, 0, 0, 0}));
    ASSERT_TRUE(Write("Other", {0x2B, 0, 0, 0}));

    // The null pointer alone means delete; the length of 4 beside it is ignored.
    EXPECT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, kApp, kKey, nullptr, 4));
    EXPECT_EQ(ReadULong(), std::nullopt);
    ULONG cb = 0;
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, kApp, kKey, &cb));
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, kApp, kKey, nullptr, 0))
        << "deleting a missing entry";
    EXPECT_EQ(ReadULong("Other"), 0x2Bu);
}

TEST_F(Profile, BadHandleOrArgumentsFailAndChangeNothing)
{
    // The stored 0x24 differs from the 0x2B that the bad writes offer, so a write or delete that
    // got through would show in the check after each case.
    ASSERT_TRUE(Write(kKey, {0x24, 0, 0, 0}));
    std::array<BYTE, 4> buffer;
    ULONG cb = 4;
    ULONG ulNew = 0x2B;
    struct Case {
        const char *name;
        std::function<BOOL()> call;
    } const cases[] = {
        {"query, handle 0", [&] { return PrfQueryProfileData(0, kApp, kKey, buffer.data(), &cb); }},
        {"query, handle 1", [&] { return PrfQueryProfileData(1, kApp, kKey, buffer.data(), &cb); }},
        {"query, null application",
         [&] { return PrfQueryProfileData(HINI_USERPROFILE, nullptr, kKey, buffer.data(), &cb); }},
        {"query, null key",
         [&] { return PrfQueryProfileData(HINI_USERPROFILE, kApp, nullptr, buffer.data(), &cb); }},
        {"query, null length",
         [&] { return PrfQueryProfileData(HINI_USERPROFILE, kApp, kKey, buffer.data(), nullptr); }},
        {"query, null buffer of 4 bytes",
         [&] { return PrfQueryProfileData(HINI_USERPROFILE, kApp, kKey, nullptr, &cb); }},
        {"size, handle 0", [&] { return PrfQueryProfileSize(0, kApp, kKey, &cb); }},
        {"size, null application",
         [&] { return PrfQueryProfileSize(HINI_USERPROFILE, nullptr, kKey, &cb); }},
        {"size, null key",
         [&] { return PrfQueryProfileSize(HINI_USERPROFILE, kApp, nullptr, &cb); }},
        {"size, null length",
         [&] { return PrfQueryProfileSize(HINI_USERPROFILE, kApp, kKey, nullptr); }},
        {"write, handle 0", [&] { return PrfWriteProfileData(0, kApp, kKey, &ulNew, 4); }},
        {"delete, handle 0", [&] { return PrfWriteProfileData(0, kApp, kKey, nullptr, 0); }},
        {"write, null application",
         [&] { return PrfWriteProfileData(HINI_USERPROFILE, nullptr, kKey, &ulNew, 4); }},
        {"write, null key",
         [&] { return PrfWriteProfileData(HINI_USERPROFILE, kApp, nullptr, &ulNew, 4); }},
    };
    // The calls hold buffer and cb by reference, so resetting them here gives each case fresh
    // values even though the table was built once.
    for (const Case &c : cases) {
        buffer.fill(kUntouched);
        cb = 4;
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(buffer, (std::array<BYTE, 4>{kUntouched, kUntouched, kUntouched, kUntouched}))
            << c.name;
        EXPECT_EQ(cb, 4u) << c.name;
        EXPECT_EQ(ReadULong(), 0x24u) << c.name;
    }
}

TEST_F(Profile, InjectedFaultsFailWithoutTouchingTheEntry)
{
    // Written before the faults are set, so this call neither uses one up nor appears in the
    // recorded sequence.
    ASSERT_TRUE(Write(kKey, {0x24, 0, 0, 0}));
    spy::Start();
    spy::FailNext("PrfWriteProfileData", 1);
    spy::FailNext("PrfQueryProfileData", 1);
    spy::FailNext("PrfQueryProfileSize", 1);

    // ulKey is first the data of the failed write and then the buffer of the failed read. It must
    // still be 0x2B afterwards, not the stored 0x24.
    ULONG ulKey = 0x2B, cb = 4;
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, kApp, kKey, &ulKey, 4));
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, kApp, kKey, &ulKey, &cb));
    EXPECT_EQ(ulKey, 0x2Bu);
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, kApp, kKey, &cb));
    // Each fault was for one call only, so this read succeeds and shows that the failed write left
    // the entry alone. It is the fourth recorded call. The failed size call is expected in the
    // record with length 0, though cb was passed in as 4.
    EXPECT_EQ(ReadULong(), 0x24u);

    wpt::ExpectSequence(
        spy::Calls(),
        {{"PrfWriteProfileData", {HINI_USERPROFILE, kApp, kKey, 4, "2B 00 00 00"}, FALSE},
         {"PrfQueryProfileData", {HINI_USERPROFILE, kApp, kKey, 4}, FALSE},
         {"PrfQueryProfileSize", {HINI_USERPROFILE, kApp, kKey, 0}, FALSE},
         {"PrfQueryProfileData", {HINI_USERPROFILE, kApp, kKey, 4}, TRUE}},
        "each call failed once, then the stored entry was read");
}

TEST_F(Profile, WithoutLocationEveryCallFails)
{
    ASSERT_TRUE(Write(kKey, {0x24, 0, 0, 0}));
    // A null location is a valid request that succeeds and leaves no profile; it is not an error.
    ASSERT_TRUE(PrfSetUserProfileLocation(nullptr));
    EXPECT_EQ(PrfQueryUserProfileLocation(), "");

    ULONG ulKey = 0x2B, cb = 4;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, kApp, kKey, &ulKey, &cb));
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, kApp, kKey, &cb));
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, kApp, kKey, &ulKey, 4));
    EXPECT_EQ(ulKey, 0x2Bu);

    ASSERT_TRUE(PrfSetUserProfileLocation(path_.c_str()));
    EXPECT_EQ(PrfQueryUserProfileLocation(), path_);
    EXPECT_EQ(ReadULong(), 0x24u) << "the entry written before is still there";
}

TEST_F(Profile, FileThatIsNotADatabaseIsRefusedAndLeftAsItWas)
{
    ASSERT_TRUE(Write(kKey, {0x24, 0, 0, 0}));
    // The file has a folder of its own, because the database in dir_ may have log files beside it
    // that would upset the count below.
    const std::filesystem::path other = dir_ / "notes";
    std::filesystem::create_directory(other);
    const std::filesystem::path file = other / "notes.txt";
    const std::string contents = "Folder key notes: Shift for now, F12 later.\n";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the host tries to open it.
    std::ofstream(file, std::ios::binary) << contents;

    std::string error;
    EXPECT_FALSE(PrfSetUserProfileLocation(file.c_str(), &error));
    EXPECT_NE(error.find("notes.txt"), std::string::npos) << error;

    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), contents);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other), {}), 1)
        << "no journal or log file was left beside it";
    // A refused location does not replace the one in effect: the path and the entry are still
    // those from before.
    EXPECT_EQ(PrfQueryUserProfileLocation(), path_);
    EXPECT_EQ(ReadULong(), 0x24u) << "the previous profile stays in effect";
}

TEST_F(Profile, ExistingDesktopDatabaseKeepsItsOtherTables)
{
    const std::string desktop = (dir_ / "existing.db").string();
    {
        // The inner block closes this connection before the host opens the same file.
        auto conn = db::Connection::Open(desktop, nullptr);
        ASSERT_TRUE(conn);
        ASSERT_TRUE(conn->Execute("CREATE TABLE objects (id INTEGER PRIMARY KEY, title TEXT);"
                                  "INSERT INTO objects VALUES (1, 'Program')"));
    }
    ASSERT_TRUE(PrfSetUserProfileLocation(desktop.c_str()));
    // The database has other tables but no profile entry yet, and the entry of the fixture's own
    // database must not show through.
    EXPECT_EQ(ReadULong(), std::nullopt);
    ASSERT_TRUE(Write(kKey, {0x09, 0, 0, 0}));

    auto conn = db::Connection::Open(desktop, nullptr);
    ASSERT_TRUE(conn);
    auto stmt = conn->Cached("SELECT title FROM objects WHERE id = 1");
    ASSERT_TRUE(stmt);
    ASSERT_EQ(stmt->Step(), db::StepResult::Row);
    EXPECT_EQ(stmt->TextColumn(0), "Program");
    EXPECT_EQ(ReadULong(), 0x09u);
}

// A write of the bytes the entry holds already commits nothing: the disk is not synced for it.
TEST_F(Profile, AWriteCommitsOnlyWhenItChangesTheEntry)
{
    ASSERT_TRUE(Write(kKey, {0x09, 0, 0, 0}));
    // Made after the first write, so that the commit of that write is not counted.
    wpt::CommitCounter commits(path_);
    struct Step {
        const char *what;
        Bytes data;
        bool commits;
    };
    // The order matters, since each step is compared with the entry the one before left. Going
    // from 2B 00 00 00 to 2B 00 must commit although the bytes present agree, so the length counts
    // too. Writing no bytes keeps an entry of size 0, and doing so again changes nothing.
    const Step steps[] = {
        {"the same bytes", {0x09, 0, 0, 0}, false},
        {"other bytes", {0x2B, 0, 0, 0}, true},
        {"the same bytes again", {0x2B, 0, 0, 0}, false},
        {"fewer bytes that begin alike", {0x2B, 0}, true},
        {"no bytes", {}, true},
        {"no bytes again", {}, false},
    };
    for (const Step &step : steps) {
        EXPECT_TRUE(Write(kKey, step.data)) << step.what;
        EXPECT_EQ(commits.CommittedSince(), step.commits) << step.what;
        ULONG cb = 0;
        EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, kApp, kKey, &cb)) << step.what;
        EXPECT_EQ(cb, step.data.size()) << step.what;
    }
}

TEST_F(Profile, WriteFromAnotherProcessIsSeenByTheNextRead)
{
    ASSERT_TRUE(Write(kKey, {0x09, 0, 0, 0}));
    // Reading first gives the host the chance to keep the old value, so that the read after the
    // other process's write can show a stale one.
    ASSERT_EQ(ReadULong(), 0x09u);

    ASSERT_EQ(ExitCode(SpawnWriter(0x2B, 1)), 0);
    EXPECT_EQ(ReadULong(), 0x2Bu);
}

// Writes made around the host, by another program's own SQLite connection, and what such a
// program reads after the host writes: each read sees the last commit before it, however many
// reads of the same entry came first.
TEST_F(Profile, ReadsSeeEveryCommitAroundTheHostAndTheHostsWritesAreSeenAroundIt)
{
    ASSERT_TRUE(Write(kKey, {0x09, 0, 0, 0}));
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // Lets this connection wait up to 5 seconds for a lock instead of failing at once.
    sqlite3_busy_timeout(other, 5000);
    auto run = [&](const std::string &sql) {
        char *message = nullptr;
        EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    };
    // An UPDATE changes only rows that exist, so it relies on the entry written at the start. The
    // application name is enough to select it, as this test stores no other entry.
    auto setAround = [&](ULONG value) {
        run("UPDATE profile SET data = x'" + Hex(value) + "' WHERE app = 'WPTessik'");
    };
    // Gives no value unless the entry is there with exactly 4 bytes. The value is copied out
    // before the statement is finalized, because the blob's memory belongs to the statement.
    auto readAround = [&]() {
        sqlite3_stmt *stmt = nullptr;
        std::optional<ULONG> value;
        if (sqlite3_prepare_v2(other, "SELECT data FROM profile WHERE app = 'WPTessik'", -1, &stmt,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_bytes(stmt, 0) == 4)
            value = *static_cast<const ULONG *>(sqlite3_column_blob(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    };

    struct Step {
        const char *what;
        std::function<void()> act;
        ULONG expected;
    };
    // The steps build on one another, each with a new value that a stale read could not give. The
    // second write leaves the size as it was, so size alone cannot reveal it. The checkpoint cuts
    // the log file to nothing, so the log's length does not simply grow from write to write. The
    // write rolled back must never be seen: 0x77 was set, but 0x2E from the step before remains.
    const Step steps[] = {
        {"a write around the host", [&] { setAround(0x2B); }, 0x2B},
        {"another write of the same size", [&] { setAround(0x2C); }, 0x2C},
        {"a checkpoint that empties the log, then a write",
         [&] {
             run("PRAGMA wal_checkpoint(TRUNCATE)");
             setAround(0x2D);
         },
         0x2D},
        {"a write inside a longer transaction",
         [&] {
             run("BEGIN IMMEDIATE");
             setAround(0x2E);
             run("COMMIT");
         },
         0x2E},
        {"a write rolled back",
         [&] {
             run("BEGIN IMMEDIATE");
             setAround(0x77);
             run("ROLLBACK");
         },
         0x2E},
        {"the host's own write",
         [&] {
             ASSERT_TRUE(Write(kKey, {0x2F, 0, 0, 0}));
         },
         0x2F},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(ReadULong()); // read before, so that a kept entry would be stale
        step.act();
        EXPECT_EQ(ReadULong(), step.expected) << "after " << step.what;
        // The second read must agree with the first, whether the host reads the file again or
        // answers from something it kept.
        EXPECT_EQ(ReadULong(), step.expected) << "read again after " << step.what;
        EXPECT_EQ(readAround(), step.expected) << "read around the host after " << step.what;
    }
    sqlite3_close(other);
}

TEST_F(Profile, TwoProcessesWritingAtOnceBothSucceedAndTheLastWins)
{
    constexpr ULONG cWrites = 50;
    pid_t first = 0, second = 0;
    {
        // Holding the write lock lines both writers up at their first write, so that they
        // contend for the lock from the start.
        auto desktop = db::Connection::Open(path_, nullptr);
        ASSERT_TRUE(desktop);
        db::Transaction hold(*desktop);
        ASSERT_TRUE(hold);
        first = SpawnWriter(0x1000, cWrites);
        second = SpawnWriter(0x2000, cWrites);
        std::this_thread::sleep_for(300ms);
    }
    // The waits come after the block has ended and released the lock. Waiting inside it would hold
    // up the very writers being waited for.
    EXPECT_EQ(ExitCode(first), 0);
    EXPECT_EQ(ExitCode(second), 0);

    // A writer counts up from its first value, so 50 writes from 0x1000 end at 0x1031 and those
    // from 0x2000 at 0x2031. Either may finish last; any other value would mean that a final write
    // was lost.
    auto ulLast = ReadULong();
    ASSERT_TRUE(ulLast);
    EXPECT_TRUE(*ulLast == 0x1000 + cWrites - 1 || *ulLast == 0x2000 + cWrites - 1)
        << std::hex << "0x" << *ulLast << " is no writer's last value";
}

} // namespace
