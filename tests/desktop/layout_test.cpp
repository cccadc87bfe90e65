// Desktops of layout 1, as an earlier wpdesk wrote them (layout1/desktop.db, made by
// layout1/make_desktop.sh): read as they are by commands that only read, upgraded in place by the
// first command that may write with every object, option, folder and the key kept, and whole in
// one layout or the other whenever the upgrade is killed. Ids are never given twice.
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "desktop_fixture.h"

namespace {

using wpt::Contains;
using wpt::Outcome;

// Each row of each query as text, columns split by '|'; blobs are read as hex() by the query.
std::string Rows(const std::string &file, std::initializer_list<const char *> queries)
{
    sqlite3 *db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        ADD_FAILURE() << file << ": " << sqlite3_errmsg(db);
    for (const char *sql : queries) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                auto text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                rows += (i ? "|" : "") + std::string(text ? text : "NULL");
            }
            rows += "\n";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// Everything a desktop holds: objects with their ids, their state, the profile (the key),
// folders and classes.
std::string Contents(const std::string &file)
{
    return Rows(file, {"SELECT id, class, title, folder FROM objects ORDER BY id",
                       "SELECT object, class, key, hex(value) FROM object_state"
                       " ORDER BY object, class, key",
                       "SELECT app, key, hex(data) FROM profile ORDER BY app, key",
                       "SELECT name FROM folders ORDER BY rowid",
                       "SELECT name, module FROM classes ORDER BY name"});
}

std::string Layout(const std::string &file)
{
    return Rows(file, {"PRAGMA user_version"});
}

std::string Schema(const std::string &file)
{
    return Rows(file, {"SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name"});
}

class OldLayout : public wpt::DesktopTest
{
  protected:
    void SetUp() override
    {
        std::filesystem::copy_file(WPDESK_LAYOUT1_DESKTOP, Database());
        std::filesystem::permissions(Database(), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_write);
        ASSERT_EQ(Layout(Database()), "1\n");
    }

    nlohmann::json Listing()
    {
        Outcome listed = Run({"list", "--json"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        return nlohmann::json::parse(listed.out, nullptr, false);
    }
};

TEST_F(OldLayout, IsReadAsItIsByCommandsThatOnlyRead)
{
    std::string bytes = ReadFile(Database());
    for (std::vector<std::string> args : {std::vector<std::string>{"list"},
                                          {"classes"},
                                          {"check"},
                                          {"open", "Clock", "--view", "settings"}}) {
        Outcome read = Run(args);
        EXPECT_EQ(read.exitCode, 0) << args[0] << ": " << read.err;
        EXPECT_EQ(ReadFile(Database()), bytes) << args[0];
    }
    nlohmann::json listing = Listing();
    EXPECT_EQ(ReadFile(Database()), bytes);
    EXPECT_EQ(listing["folderClosingKey"], "F7");
    const auto &folders = listing["folders"];
    ASSERT_EQ(folders.size(), 3u) << listing;
    EXPECT_EQ(folders[0]["name"], "Desktop");
    EXPECT_EQ(folders[1]["name"], "Programs");
    EXPECT_EQ(folders[2]["name"], "Games");
    const auto &clock = folders[1]["objects"][0];
    EXPECT_EQ(clock["title"], "Clock");
    EXPECT_EQ(clock["program"], "/usr/bin/xclock -digital");
    EXPECT_EQ(clock["folderClose"], nlohmann::json({{"settings", true}, {"running", true}}));
    EXPECT_EQ(folders[2]["objects"][0]["title"], "Café au lait");
}

TEST_F(OldLayout, TheFirstCommandThatMayWriteUpgradesItKeepingEverything)
{
    std::string contents = Contents(Database());
    nlohmann::json listing = Listing();
    // The key the desktop has already: the command writes and changes nothing.
    Outcome written = Run({"key", "F7"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(Layout(Database()), "2\n");
    EXPECT_EQ(Contents(Database()), contents);
    EXPECT_EQ(Listing(), listing);
    Outcome checked = Run({"check"});
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;

    // The upgraded file is laid out as a desktop this wpdesk makes.
    ScratchDir fresh;
    Outcome made = wpt::RunWpdesk({"--desktop", fresh.Path().string(), "init"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::string freshFile = (fresh.Path() / "desktop.db").string();
    EXPECT_EQ(Layout(freshFile), "2\n");
    EXPECT_EQ(Schema(Database()), Schema(freshFile));
}

// The object with the largest id is deleted, on a new desktop and on one of layout 1 (whose
// first write upgrades it): the next object gets an id that no object had before.
TEST_F(OldLayout, ADeletedObjectsIdIsNeverGivenAgain)
{
    ScratchDir fresh;
    const std::string newDir = fresh.Path().string();
    for (const std::string &dir : {Dir(), newDir}) {
        auto run = [&](std::vector<std::string> args) {
            args.insert(args.begin(), {"--desktop", dir});
            Outcome outcome = wpt::RunWpdesk(args);
            EXPECT_EQ(outcome.exitCode, 0) << dir << " " << args[2] << ": " << outcome.err;
        };
        std::string file = dir + "/desktop.db";
        if (dir == newDir) {
            run({"create", "WPTessik", "First"});
            run({"create", "WPTessik", "Terminal"});
        }
        std::string largest = Rows(file, {"SELECT max(id) FROM objects"});
        ASSERT_EQ(Rows(file, {"SELECT title FROM objects ORDER BY id DESC LIMIT 1"}),
                  "Terminal\n");
        run({"delete", "Terminal"});
        run({"create", "WPTessik", "Newcomer"});
        EXPECT_EQ(Rows(file, {"SELECT id FROM objects WHERE title = 'Newcomer'"}),
                  std::to_string(std::stoll(largest) + 1) + "\n")
            << dir << ": the deleted object's id was " << largest;
    }
}

// Adds `count` copies of the object "Clock", with its state, as a desktop of that many objects
// holds them.
void AddCopies(const std::string &file, int count)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql = "BEGIN;"
                      "CREATE TEMP TABLE numbers AS WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL "
                      "SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(count) +
                      ") SELECT i FROM n;"
                      "INSERT INTO objects (id, class, title, folder)"
                      " SELECT 1000 + i, class, 'Clock ' || i, folder FROM numbers, objects"
                      " WHERE title = 'Clock';"
                      "INSERT INTO object_state (object, class, key, value)"
                      " SELECT 1000 + i, s.class, s.key, s.value FROM numbers, object_state s"
                      " WHERE s.object = (SELECT id FROM objects WHERE title = 'Clock');"
                      "COMMIT";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The upgrade of a larger desktop killed at moments spread over the time it takes: the file is
// whole every time, of layout 1 or 2, holding exactly what it held.
TEST_F(OldLayout, KilledWhileUpgradingLeavesTheOldLayoutOrTheNewWhole)
{
    AddCopies(Database(), 20000);
    std::vector<char> layout1 = ReadBytes(Database());
    std::string contents = Contents(Database());

    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Run({"key", "F7"}).exitCode, 0);
    auto upgradeTime = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(Layout(Database()), "2\n");

    std::mt19937 random(std::random_device{}());
    int old = 0, upgraded = 0;
    for (int trial = 0; trial < 8; ++trial) {
        std::filesystem::remove(Database() + "-wal");
        std::filesystem::remove(Database() + "-shm");
        WriteBytes(Database(), layout1);
        auto delay = upgradeTime * (static_cast<double>(random() % 1200) / 1000.0);
        wpt::WpdeskProcess writer({"--desktop", Dir(), "key", "F7"});
        std::this_thread::sleep_for(delay);
        kill(writer.Pid(), SIGKILL);
        writer.Wait();

        std::string layout = Layout(Database()); // read as the next wpdesk reads it
        SCOPED_TRACE("trial " + std::to_string(trial) + ", layout " + layout);
        EXPECT_EQ(Rows(Database(), {"PRAGMA integrity_check"}), "ok\n");
        EXPECT_TRUE(layout == "1\n" || layout == "2\n");
        (layout == "1\n" ? old : upgraded)++;
        EXPECT_EQ(Contents(Database()), contents);
    }
    std::cout << old << " kills left layout 1, " << upgraded << " layout 2\n";
}

} // namespace
