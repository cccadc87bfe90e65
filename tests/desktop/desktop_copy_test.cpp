// A copy of a desktop file's bytes, in memory, is judged and opened as the file is: the fuzz
// harness for desktop files tests what wpdesk runs on a file only if the two never differ.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "desktop_database.h"
#include "desktop_store.h"
#include "scratch_dir.h"

namespace {

// Runs `sql` on the file as another program would.
void RunSql(const std::string &file, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A new desktop as wpdesk leaves it: whole, in write-ahead-log mode.
void MakeWholeDesktop(const std::string &file)
{
    std::string error;
    ASSERT_TRUE(desktop::MakeDesktop(file, "wptessik.so", error)) << error;
    ASSERT_TRUE(db::Connection::Open(file, &error)) << error;
}

struct CopyCase {
    const char *name;
    std::function<void(const std::string &file)> make;
    desktop::FileCheck verdict;
};

const CopyCase kCopyCases[] = {
    {"WholeDesktop", MakeWholeDesktop, desktop::FileCheck::kDesktop},
    {"NoBytes", [](const std::string &file) { WriteBytes(file, {}); },
     desktop::FileCheck::kEmpty},
    {"NoDatabase", [](const std::string &file) { WriteBytes(file, std::vector<char>(4096, 'x')); },
     desktop::FileCheck::kRefused},
    {"DatabaseOfAnotherProgram",
     [](const std::string &file) { RunSql(file, "CREATE TABLE notes (text TEXT)"); },
     desktop::FileCheck::kRefused},
    {"DesktopOfAnotherLayout",
     [](const std::string &file) {
         MakeWholeDesktop(file);
         RunSql(file, "PRAGMA user_version = 7");
     },
     desktop::FileCheck::kRefused},
    {"CutShort",
     [](const std::string &file) {
         MakeWholeDesktop(file);
         std::vector<char> bytes = ReadBytes(file);
         bytes.pop_back();
         WriteBytes(file, bytes);
     },
     desktop::FileCheck::kDamaged},
    {"DamagedHeader",
     [](const std::string &file) {
         MakeWholeDesktop(file);
         std::vector<char> bytes = ReadBytes(file);
         std::fill_n(bytes.begin() + 28, 4, '\xFF'); // the database's size in pages
         std::fill_n(bytes.begin() + 100, 8, '\xFF'); // the schema's page header
         WriteBytes(file, bytes);
     },
     desktop::FileCheck::kDamaged},
};

// A case is shown by its name.
void PrintTo(const CopyCase &c, std::ostream *os)
{
    *os << c.name;
}

class DesktopCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(DesktopCopy, IsJudgedAsTheFileAndLeavesTheFileAlone)
{
    ScratchDir dir;
    const std::string file = (dir.Path() / "desktop.db").string();
    GetParam().make(file);
    const std::vector<char> bytes = ReadBytes(file);

    std::string fileError, copyError;
    std::optional<db::Connection> opened;
    EXPECT_EQ(desktop::CheckDesktopFile(file, fileError), GetParam().verdict) << fileError;
    EXPECT_EQ(desktop::CheckDesktopCopy(file, std::as_bytes(std::span(bytes)), copyError, opened),
              GetParam().verdict)
        << copyError;
    EXPECT_EQ(copyError, fileError);
    EXPECT_EQ(opened.has_value(), GetParam().verdict == desktop::FileCheck::kDesktop);
    EXPECT_EQ(ReadBytes(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopCopy, ::testing::ValuesIn(kCopyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A desktop opened from a copy is a desktop to work on, as a command that writes opens it; its
// changes stay in memory, and nothing is made beside the file.
TEST(DesktopCopyStore, WorksInMemoryAndTouchesNoFile)
{
    ScratchDir dir;
    const std::string file = (dir.Path() / "desktop.db").string();
    MakeWholeDesktop(file);
    const std::vector<char> bytes = ReadBytes(file);

    std::string error;
    auto store = desktop::DesktopStore::OpenCopy(file, std::as_bytes(std::span(bytes)), error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->Folders(), (std::vector<std::string>{"Desktop", "Programs"}));
    ASSERT_TRUE(store->AddFolder("Games", error)) << error;
    EXPECT_TRUE(store->HasFolder("Games"));
    store.reset();

    EXPECT_EQ(ReadBytes(file), bytes);
    for (const char *beside : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(file + beside)) << beside;

    const std::vector<char> none;
    EXPECT_FALSE(desktop::DesktopStore::OpenCopy(file, std::as_bytes(std::span(none)), error));
    EXPECT_EQ(error.rfind("no desktop in ", 0), 0u) << error;
}

} // namespace
