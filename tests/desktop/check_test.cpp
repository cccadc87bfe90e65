// wpdesk check: the whole desktop file read on demand, damage reported with its place, nothing
// written.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "desktop_fixture.h"

namespace {

using wpt::Contains;
using wpt::Outcome;

// Damages a desktop file in a known way, runs `check` on it and compares exit code, report and the
// file's bytes before and after. RootPage asks SQLite where an index begins, which lets a damage
// function change bytes inside that index and nowhere else; it returns 0 when the name is not
// found. The case table pairs each damage function with the expected result, and a last test runs
// `check` where there is no desktop.
std::size_t RootPage(const std::string &file, const char *name)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    std::size_t page = 0;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // A failure at any step of this chain leaves `page` at 0, which cannot be mistaken for a
    // result because SQLite numbers pages from 1.
    if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        page = static_cast<std::size_t>(sqlite3_column_int(stmt, 0));
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return page;
}

// Lets the undamaged desktop go through the same test body as the damaged ones.
void Whole(const std::string &) {}

// The folders' index names a folder the table does not hold: every page reads well.
void IndexDisagreesWithItsTable(const std::string &file)
{
    std::size_t page = RootPage(file, "sqlite_autoindex_folders_1");
    ASSERT_NE(page, 0u);
    std::vector<char> bytes = ReadBytes(file);
    std::string_view name = "Programs";
    // Pages count from 1 and are taken as 4096 bytes long, so page 3 would start at byte 8192. The
    // search stays within this one page, leaving the table's own copy of the name alone.
    auto start = bytes.begin() + static_cast<std::ptrdiff_t>((page - 1) * 4096);
    auto at = std::search(start, start + 4096, name.begin(), name.end());
    ASSERT_NE(at, start + 4096);
    // "Programs" becomes "Programx": the length is unchanged, so the record and page structure
    // still hold and only a comparison with the table shows the damage.
    at[7] = 'x';
    WriteBytes(file, bytes);
}

struct CheckCase {
    const char *name;
    void (*damage)(const std::string &file);
    int exitCode;
    const char *report;
};

void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

const CheckCase kCheckCases[] = {
    {"Whole", Whole, 0, ": the desktop is whole\n"},
    {"IndexDisagreesWithItsTable", IndexDisagreesWithItsTable, 1, "sqlite_autoindex_folders_1"},
    {"CutShort", wpt::CutLastByte, 1, "  the file was cut short: "},
};

class DesktopCheck : public wpt::DesktopTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DesktopCheck, ReportsTheDamageAndWritesNothing)
{
    Create("Clock");
    GetParam().damage(Database());
    // Read after the damage is done, so that a difference at the end can come only from `check`.
    std::vector<char> bytes = ReadBytes(Database());

    Outcome checked = Run({"check"});
    EXPECT_EQ(checked.exitCode, GetParam().exitCode) << checked.err;
    EXPECT_TRUE(Contains(checked.out, GetParam().report)) << checked.out;
    // The heading must appear exactly when the row expects a failure, so a whole desktop reported
    // as damaged fails too.
    EXPECT_EQ(Contains(checked.out, Database() + " is damaged:\n"), GetParam().exitCode != 0)
        << checked.out;
    EXPECT_EQ(ReadBytes(Database()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopCheck, ::testing::ValuesIn(kCheckCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopCheckWithoutADesktop, SaysSoAndMakesNone)
{
    ScratchDir scratch;
    std::string dir = (scratch.Path() / "none").string();
    Outcome checked = wpt::RunWpdesk({"--desktop", dir, "check"});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.err, "wpdesk: no desktop in " + dir + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir));
}

} // namespace
