// The desktop file is data, never code: a trigger, view, table or index that wpdesk did not make
// never runs, no command writes to a desktop that holds one, and `check` names each of them.
#include <sqlite3.h>

#include "desktop_fixture.h"

namespace {

using wpt::Contains;
using wpt::Outcome;

class PlantedSchema : public wpt::DesktopTest {
  protected:
    void Sql(const std::string &sql) const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
        char *message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // The number the query gives.
    long long Number(const std::string &sql) const
    {
        sqlite3 *db = nullptr;
        sqlite3_stmt *stmt = nullptr;
        long long number = -1;
        sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            number = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return number;
    }
};

TEST_F(PlantedSchema, APlantedTriggerNeverRunsAndNoCommandWrites)
{
    Create("Clock");
    Sql("CREATE TABLE fired (what TEXT);"
        "CREATE TRIGGER spy AFTER UPDATE ON objects BEGIN INSERT INTO fired VALUES ('update'); "
        "END;"
        "CREATE TEMP TABLE unseen (x);" // a connection's own: never in the file
        "CREATE VIEW every_title AS SELECT title FROM objects;"
        "CREATE INDEX by_class ON objects (class);");
    const std::string planted = "table \"fired\", trigger \"spy\" on \"objects\", view "
                                "\"every_title\", index \"by_class\" on \"objects\"";

    Outcome renamed = Run({"rename", "Clock", "Timer"});
    EXPECT_EQ(renamed.exitCode, 1);
    EXPECT_EQ(renamed.err, "wpdesk: " + Database() + " holds what wpdesk did not make (" + planted +
                               "); nothing is written to it. Run `wpdesk check` for a report, "
                               "and restore the desktop from a copy\n");
    EXPECT_EQ(Number("SELECT count(*) FROM fired"), 0) << "the trigger ran";
    EXPECT_EQ(Number("SELECT count(*) FROM objects WHERE title = 'Clock'"), 1);
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"create", "WPTessik", "Timer"},
                                               {"settings", "Clock", "--close-on-run", "on"},
                                               {"delete", "Clock"},
                                               {"folder", "Games"}}) {
        Outcome refused = Run(args);
        EXPECT_EQ(refused.exitCode, 1) << args[0];
        EXPECT_TRUE(Contains(refused.err, "holds what wpdesk did not make")) << refused.err;
    }
    EXPECT_EQ(Number("SELECT count(*) FROM objects"), 1);

    // What only reads still reads.
    Outcome listed = Run({"list", "Programs"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_TRUE(Contains(listed.out, "\"Clock\"")) << listed.out;

    Outcome checked = Run({"check"});
    EXPECT_EQ(checked.exitCode, 1);
    for (const char *object : {"  table \"fired\": not made by wpdesk\n",
                               "  trigger \"spy\" on \"objects\": not made by wpdesk\n",
                               "  view \"every_title\": not made by wpdesk\n",
                               "  index \"by_class\" on \"objects\": not made by wpdesk\n"})
        EXPECT_TRUE(Contains(checked.out, object)) << checked.out;

    // Taken out again, the desktop is written to as before.
    Sql("DROP TRIGGER spy; DROP VIEW every_title; DROP INDEX by_class; DROP TABLE fired");
    EXPECT_EQ(Run({"rename", "Clock", "Timer"}).exitCode, 0);
    EXPECT_EQ(Run({"check"}).exitCode, 0);
}

// What wpdesk makes is told apart by its kind too: a view under a name of wpdesk's own is not
// the table it stands in for.
TEST_F(PlantedSchema, AViewInPlaceOfATableIsRefused)
{
    Create("Clock");
    Sql("ALTER TABLE folders RENAME TO old_folders;"
        "CREATE VIEW folders AS SELECT name FROM old_folders;");
    Outcome created = Run({"folder", "Games"});
    EXPECT_EQ(created.exitCode, 1);
    EXPECT_TRUE(Contains(created.err, "table \"old_folders\", view \"folders\"")) << created.err;
}

} // namespace
