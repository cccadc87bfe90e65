#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "commit_counter.h"
#include "scratch_dir.h"
#include "db/connection.h"
#include "db/transaction.h"

namespace {

using namespace std::chrono_literals;

// Two connections to one fresh database file, as two components of the desktop keep them.
class Database : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string dir = testing::TempDir() + "wpt-db-XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
        first_ = Open();
        second_ = Open();
        ASSERT_TRUE(first_ && second_);
        ASSERT_TRUE(
            first_->Execute("CREATE TABLE t (k INTEGER PRIMARY KEY, text TEXT, data BLOB)"));
    }
    void TearDown() override
    {
        first_.reset();
        second_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::optional<db::Connection> Open()
    {
        std::string error;
        auto conn = db::Connection::Open(dir_ / "desktop.db", &error);
        EXPECT_TRUE(conn) << error;
        return conn;
    }

    // The text of row `k` as `conn` reads it now, through its cached statement.
    static std::string TextOf(db::Connection &conn, std::int64_t k)
    {
        auto stmt = conn.Cached("SELECT text FROM t WHERE k = ?1");
        if (!stmt || !stmt->Bind(1, k) || stmt->Step() != db::StepResult::Row)
            return "(none)";
        return std::string(stmt->TextColumn(0));
    }

    static bool Insert(db::Connection &conn, std::int64_t k, std::string_view text)
    {
        auto stmt = conn.Cached("INSERT OR REPLACE INTO t (k, text) VALUES (?1, ?2)");
        return stmt && stmt->Bind(1, k) && stmt->Bind(2, text) &&
               stmt->Step() == db::StepResult::Done;
    }

    std::filesystem::path dir_;
    std::optional<db::Connection> first_, second_;
};

TEST_F(Database, BoundValuesComeBackExactlyAndEmptyIsNotNull)
{
    const std::string quoted = "it's'); DROP TABLE t; --";
    const std::vector<std::byte> bytes = {std::byte{0}, std::byte{0x2B}, std::byte{0}};
    struct Row {
        std::int64_t k;
        std::string text;
        std::vector<std::byte> data;
    } const rows[] = {{1, quoted, bytes}, {2, "", {}}};

    for (const Row &row : rows) {
        auto insert = first_->Cached("INSERT INTO t (k, text, data) VALUES (?1, ?2, ?3)");
        ASSERT_TRUE(insert && insert->Bind(1, row.k) && insert->Bind(2, row.text) &&
                    insert->Bind(3, row.data));
        ASSERT_EQ(insert->Step(), db::StepResult::Done) << first_->LastError();
    }
    for (const Row &row : rows) {
        auto select =
            second_->Cached("SELECT text, data, text IS NULL, data IS NULL FROM t WHERE k = ?1");
        ASSERT_TRUE(select && select->Bind(1, row.k));
        ASSERT_EQ(select->Step(), db::StepResult::Row) << "row " << row.k;
        EXPECT_EQ(select->TextColumn(0), row.text) << "row " << row.k;
        auto data = select->BlobColumn(1);
        EXPECT_EQ(std::vector<std::byte>(data.begin(), data.end()), row.data) << "row " << row.k;
        EXPECT_EQ(select->IntColumn(2), 0) << "row " << row.k << ": text stored as NULL";
        EXPECT_EQ(select->IntColumn(3), 0) << "row " << row.k << ": data stored as NULL";
    }
}

// The file is data: what another program put into its schema never runs in a connection of
// ours, and the schema cannot be written behind SQLite's back.
TEST_F(Database, TriggersAndViewsOfTheFileNeverRun)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "desktop.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE fired (what TEXT);"
                           "CREATE TRIGGER spy AFTER INSERT ON t BEGIN "
                           " INSERT INTO fired VALUES ('insert'); END;"
                           "CREATE VIEW seen AS SELECT text FROM t",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    auto conn = Open();
    ASSERT_TRUE(conn);
    ASSERT_TRUE(conn->Execute("INSERT INTO t (k, text) VALUES (1, 'a')")) << conn->LastError();
    auto fired = conn->Prepare("SELECT count(*) FROM fired");
    ASSERT_TRUE(fired && fired->Step() == db::StepResult::Row);
    EXPECT_EQ(fired->IntColumn(0), 0) << "the trigger ran";
    EXPECT_FALSE(conn->Prepare("SELECT * FROM seen")) << "a view of the file was used";
    EXPECT_TRUE(conn->Execute("PRAGMA writable_schema = ON"));
    EXPECT_FALSE(conn->Execute("UPDATE sqlite_schema SET sql = '' WHERE name = 't'"));
}

TEST_F(Database, TransactionKeepsOnlyWhatWasCommitted)
{
    {
        db::Transaction txn(*first_);
        ASSERT_TRUE(txn);
        ASSERT_TRUE(Insert(*first_, 1, "rolled back"));
    }
    {
        db::Transaction txn(*first_);
        ASSERT_TRUE(txn);
        ASSERT_TRUE(Insert(*first_, 2, "committed"));
        ASSERT_TRUE(txn.Commit());
    }
    EXPECT_EQ(TextOf(*second_, 1), "(none)");
    EXPECT_EQ(TextOf(*second_, 2), "committed");
}

// A transaction begun inside another is a part of it: what a part commits waits for the outer
// commit, and is one commit with it; a part rolled back takes back its own writes only; an outer
// transaction rolled back takes back its committed parts too.
TEST_F(Database, TransactionInsideAnotherIsAPartOfIt)
{
    wpt::CommitCounter commits((dir_ / "desktop.db").string());
    {
        db::Transaction outer(*first_);
        ASSERT_TRUE(outer);
        ASSERT_TRUE(Insert(*first_, 1, "before the parts"));
        {
            db::Transaction part(*first_);
            ASSERT_TRUE(part);
            ASSERT_TRUE(Insert(*first_, 2, "committed part"));
            ASSERT_TRUE(part.Commit());
        }
        {
            db::Transaction part(*first_);
            ASSERT_TRUE(part);
            ASSERT_TRUE(Insert(*first_, 1, "rolled back part"));
            ASSERT_TRUE(Insert(*first_, 3, "rolled back part"));
        }
        EXPECT_EQ(TextOf(*second_, 2), "(none)") << "a part is committed with the outer one";
        EXPECT_FALSE(commits.CommittedSince());
        ASSERT_TRUE(outer.Commit());
    }
    EXPECT_TRUE(commits.CommittedSince());
    EXPECT_EQ(TextOf(*second_, 1), "before the parts");
    EXPECT_EQ(TextOf(*second_, 2), "committed part");
    EXPECT_EQ(TextOf(*second_, 3), "(none)");
    {
        db::Transaction outer(*first_);
        db::Transaction part(*first_);
        ASSERT_TRUE(outer && part);
        ASSERT_TRUE(Insert(*first_, 4, "in a part of a rolled back transaction"));
        ASSERT_TRUE(part.Commit());
    }
    EXPECT_EQ(TextOf(*first_, 4), "(none)");
    EXPECT_FALSE(first_->InTransaction());
}
// A share is the same connection with statements of its own: it sees what a transaction begun
// through the other has written before the commit, and keeps the connection open after the other
// is gone.
TEST_F(Database, ASharedConnectionIsOneConnectionThatLastsUntilItsLastUser)
{
    std::optional<db::Connection> share = first_->Share();
    {
        db::Transaction txn(*first_);
        ASSERT_TRUE(txn);
        ASSERT_TRUE(Insert(*first_, 1, "not committed yet"));
        EXPECT_TRUE(share->InTransaction());
        EXPECT_EQ(TextOf(*share, 1), "not committed yet");
        EXPECT_EQ(TextOf(*second_, 1), "(none)");
        ASSERT_TRUE(txn.Commit());
    }
    first_.reset();
    ASSERT_TRUE(Insert(*share, 2, "through the share"));
    EXPECT_EQ(TextOf(*share, 1), "not committed yet");
    EXPECT_EQ(TextOf(*second_, 2), "through the share");
}

// A commit is synced into the log; the last connection to close folds the log into the file and
// removes it with its index, so that the file alone, copied while nothing has it open, holds every
// commit. A connection that only looked at the file folds nothing in, also when it is the last.
TEST_F(Database, TheLastConnectionToCloseFoldsTheLogIn)
{
    const std::filesystem::path file = dir_ / "desktop.db";
    const std::filesystem::path copy = dir_ / "copy.db";
    ASSERT_TRUE(Insert(*first_, 1, "committed"));
    first_.reset();
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal")) << "another connection is open";
    second_.reset();
    for (const char *beside : {"-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(file.string() + beside)) << beside;

    std::filesystem::copy_file(file, copy);
    std::string error;
    auto copied = db::Connection::OpenReadOnly(copy.string(), &error);
    ASSERT_TRUE(copied) << error;
    EXPECT_EQ(TextOf(*copied, 1), "committed");

    first_ = Open();
    ASSERT_TRUE(first_ && Insert(*first_, 2, "in the log"));
    auto looker = db::Connection::OpenUnchanged(file.string(), &error);
    ASSERT_TRUE(looker) << error;
    EXPECT_EQ(TextOf(*looker, 2), "in the log");
    first_.reset();
    const std::string log = file.string() + "-wal";
    ASSERT_TRUE(std::filesystem::exists(log));
    auto logSize = std::filesystem::file_size(log);
    looker.reset();
    ASSERT_TRUE(std::filesystem::exists(log)) << "the looker folded the log in";
    EXPECT_EQ(std::filesystem::file_size(log), logSize);
}

// Damages the file's page 2, the root of table t, as a disk that lost a write would.
void DamageTableT(const std::string &file)
{
    std::vector<char> bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 2u * 4096);
    std::fill_n(bytes.begin() + 4096, 16, '\xFF');
    WriteBytes(file, bytes);
}

// Damage found through one connection is the file's for every connection to it, for as long as
// one is open; a file opened again after that (restored from a copy, say) is judged anew.
TEST_F(Database, DamageLastsWhileTheFileIsOpenAndIsJudgedAnewOnceItIsClosed)
{
    const std::string file = (dir_ / "desktop.db").string();
    ASSERT_TRUE(Insert(*first_, 1, "kept"));
    first_.reset();
    second_.reset();
    const std::vector<char> whole = ReadBytes(file);
    DamageTableT(file);

    first_ = Open();
    second_ = Open();
    ASSERT_TRUE(first_ && second_);
    EXPECT_EQ(TextOf(*first_, 1), "(none)");
    EXPECT_TRUE(first_->Damaged());
    first_.reset();
    EXPECT_TRUE(second_->Damaged()) << "the damage was forgotten while the file was open";
    EXPECT_FALSE(db::Transaction(*second_)) << "a damaged file was written to";
    second_.reset();

    WriteBytes(file, whole);
    first_ = Open();
    ASSERT_TRUE(first_);
    EXPECT_FALSE(first_->Damaged()) << "the restored file is taken for the damaged one";
    EXPECT_EQ(TextOf(*first_, 1), "kept");
    db::Transaction txn(*first_);
    EXPECT_TRUE(txn && Insert(*first_, 2, "written") && txn.Commit()) << first_->LastError();
}

// A copy of a file's bytes is a database of its own, in memory: it reads as the file, is written
// without touching the file, and its damage is its own.
TEST_F(Database, ACopyInMemoryReadsAsTheFileAndKeepsItsChangesToItself)
{
    const std::string file = (dir_ / "desktop.db").string();
    ASSERT_TRUE(Insert(*first_, 1, "copied"));
    first_.reset();
    second_.reset();
    const std::vector<char> bytes = ReadBytes(file);
    ASSERT_EQ(bytes[18], 2) << "the file keeps a write-ahead log";
    auto image = std::as_bytes(std::span(bytes));

    std::string error;
    auto copy = db::Connection::OpenCopy("copy", image, &error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(TextOf(*copy, 1), "copied");
    db::Transaction txn(*copy);
    ASSERT_TRUE(txn && Insert(*copy, 2, "in memory") && txn.Commit()) << copy->LastError();
    EXPECT_EQ(TextOf(*copy, 2), "in memory");
    EXPECT_EQ(ReadBytes(file), bytes);

    DamageTableT(file);
    const std::vector<char> damagedBytes = ReadBytes(file);
    auto damaged = db::Connection::OpenCopy("damaged copy", std::as_bytes(std::span(damagedBytes)),
                                            &error);
    ASSERT_TRUE(damaged) << error;
    EXPECT_EQ(TextOf(*damaged, 1), "(none)");
    EXPECT_TRUE(damaged->Damaged());
    EXPECT_FALSE(copy->Damaged()) << "one copy's damage was taken for another's";
}

TEST(DatabaseCopy, BytesThatAreNoDatabaseAreRefused)
{
    const std::string notADatabase(4096, 'x');
    std::string error;
    int code = 0;
    auto copy = db::Connection::OpenCopy("copy", std::as_bytes(std::span(notADatabase)), &error,
                                         &code);
    EXPECT_FALSE(copy);
    EXPECT_EQ(code, SQLITE_NOTADB);
    EXPECT_EQ(error, "copy: file is not a database");
}

TEST_F(Database, CachedReadSeesAnotherConnectionsLaterWrite)
{
    ASSERT_TRUE(Insert(*first_, 1, "before"));
    EXPECT_EQ(TextOf(*second_, 1), "before");
    ASSERT_TRUE(Insert(*first_, 1, "after"));
    EXPECT_EQ(TextOf(*second_, 1), "after");
}

TEST_F(Database, WriterWaitsForAnotherConnectionsTransactionInsteadOfFailing)
{
    auto txn = std::make_unique<db::Transaction>(*first_);
    ASSERT_TRUE(*txn);
    ASSERT_TRUE(Insert(*first_, 1, "first"));

    bool written = false;
    std::thread writer([&] {
        db::Transaction second(*second_);
        written = second && Insert(*second_, 1, "second") && second.Commit();
    });
    std::this_thread::sleep_for(200ms); // the writer is now waiting for the lock
    EXPECT_TRUE(txn->Commit());
    txn.reset();
    writer.join();

    EXPECT_TRUE(written) << second_->LastError();
    EXPECT_EQ(TextOf(*first_, 1), "second");
}

// A new file starts with a rollback journal; opening it switches it to the write-ahead log, a write
// that SQLite does not wait for when another connection is about to write (as another process
// opening it at the same moment is). That writer delays the switch instead of failing it.
TEST_F(Database, OpeningWaitsForAWriterOfAFileThatHasNoLogYet)
{
    std::filesystem::path file = dir_ / "new.db";
    std::string error;
    auto maker = db::Connection::OpenToCreate(file.string(), &error);
    ASSERT_TRUE(maker) << error;
    ASSERT_TRUE(maker->Execute("CREATE TABLE t (k INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(maker->Execute("BEGIN IMMEDIATE"));

    std::optional<db::Connection> opened;
    std::thread opener([&] { opened = db::Connection::Open(file.string(), &error); });
    std::this_thread::sleep_for(200ms); // the opener now finds the file about to be written
    EXPECT_TRUE(maker->Execute("COMMIT"));
    opener.join();

    ASSERT_TRUE(opened) << error;
    auto mode = opened->Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode && mode->Step() == db::StepResult::Row);
    EXPECT_EQ(mode->TextColumn(0), "wal");
}

} // namespace
