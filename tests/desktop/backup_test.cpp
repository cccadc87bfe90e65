// wpdesk backup and restore: a whole, private copy of the desktop of one moment, never written
// through a link or over a file; a restore that takes only a whole desktop this wpdesk reads,
// keeps the desktop as it was beside it, and otherwise leaves the desktop as it was.
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "desktop_fixture.h"
#include "desktop_snapshot.h"

namespace {

using wpt::Contains;
using wpt::Outcome;

unsigned Mode(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The files beside the desktop that restore keeps the desktop in (desktop.db.DATE-TIME), without
// the logs kept with them.
std::vector<std::string> KeptFiles(const std::string &dir)
{
    std::vector<std::string> kept;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        if (std::string name = entry.path().filename().string();
            name.starts_with("desktop.db.2") && !name.ends_with("-wal"))
            kept.push_back(entry.path().string());
    return kept;
}

class BackupAndRestore : public wpt::DesktopTest
{
  protected:
    void SetUp() override
    {
        Create("Clock");
        Create("Editor", "EXENAME=/usr/bin/vi;PARAMETERS=-R");
        ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "on", "--key", "F5"}).exitCode, 0);
    }
    std::string Listing()
    {
        Outcome listed = Run({"list", "--json"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        return listed.out;
    }
    std::string Copy(const std::string &name) const { return (other_.Path() / name).string(); }

    ScratchDir other_; // where copies are made, away from the desktop
};

TEST_F(BackupAndRestore, TheCopyIsWholeAndPrivateAndRestoreTakesItBackKeepingTheDesktopAsItWas)
{
    std::string listing = Listing();
    Outcome backedUp = Run({"backup", Copy("copy.db")});
    ASSERT_EQ(backedUp.exitCode, 0) << backedUp.err;
    EXPECT_EQ(Mode(Copy("copy.db")), 0600u);
    for (const char *beside : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(Copy("copy.db") + beside)) << beside;

    ASSERT_EQ(Run({"delete", "Clock"}).exitCode, 0);
    Create("Newcomer");
    std::string changed = Listing();
    Outcome restored = Run({"restore", Copy("copy.db")});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_EQ(Listing(), listing);
    EXPECT_EQ(Run({"check"}).exitCode, 0);

    // The desktop as it was before the restore, whole by itself.
    std::vector<std::string> kept = KeptFiles(Dir());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(Contains(restored.out, kept[0])) << restored.out;
    EXPECT_EQ(Mode(kept[0]), 0600u);
    ScratchDir before;
    std::filesystem::copy_file(kept[0], before.Path() / "desktop.db");
    Outcome listedBefore = wpt::RunWpdesk({"--desktop", before.Path().string(), "list", "--json"});
    EXPECT_EQ(listedBefore.exitCode, 0) << listedBefore.err;
    EXPECT_EQ(listedBefore.out.substr(listedBefore.out.find("\"folderClosingKey\"")),
              changed.substr(changed.find("\"folderClosingKey\"")));
}

// Whatever is at FILE stays as it was: a file, a link to a file, a link to nowhere.
TEST_F(BackupAndRestore, BackupNeverWritesOverAFileOrThroughALink)
{
    std::string file = other_.Write("notes.txt", "keep me");
    std::filesystem::create_symlink(file, Copy("link-to-file"));
    std::filesystem::create_symlink(Copy("nowhere"), Copy("link-to-nowhere"));
    for (const std::string &to : {file, Copy("link-to-file"), Copy("link-to-nowhere")}) {
        Outcome refused = Run({"backup", to});
        EXPECT_EQ(refused.exitCode, 1) << to;
        EXPECT_TRUE(Contains(refused.err, to + " exists already; it is not overwritten"))
            << refused.err;
    }
    EXPECT_EQ(ReadFile(file), "keep me");
    EXPECT_FALSE(std::filesystem::exists(Copy("nowhere")));
}

// Copies taken while another process keeps creating objects are each whole: no object without
// its state.
TEST_F(BackupAndRestore, ABackupIsWholeWhileAnotherProcessWrites)
{
    std::string commands;
    for (int i = 0; i < 60; ++i)
        commands += "create WPTessik 'Object " + std::to_string(i) + "' --in Programs\n";
    wpt::WpdeskProcess writer({"--desktop", Dir(), "--quiet", "shell"}, commands);
    for (int i = 0; i < 5; ++i) {
        std::string copy = Copy("copy" + std::to_string(i) + ".db");
        Outcome backedUp = Run({"backup", copy});
        ASSERT_EQ(backedUp.exitCode, 0) << backedUp.err;
        wpt::DesktopSnapshot snapshot = wpt::ReadSnapshot(copy);
        EXPECT_EQ(snapshot.error, "");
        EXPECT_EQ(snapshot.integrity, "ok");
        EXPECT_TRUE(snapshot.halfMade.empty()) << snapshot.halfMade.front();
        EXPECT_TRUE(snapshot.flags.contains("Clock"));
    }
    EXPECT_EQ(writer.Wait().exitCode, 0);
}

void NoDatabase(const std::string &path)
{
    std::ofstream(path) << "no database";
}

void OtherProgramsDatabase(const std::string &path)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (text)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A copy of this desktop changed afterwards as `sql` says.
void ChangedCopy(const std::string &desktop, const std::string &path, const char *sql)
{
    ASSERT_EQ(wpt::RunWpdesk({"--desktop", desktop, "backup", path}).exitCode, 0);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Anything but a whole desktop this wpdesk reads is refused before the desktop is touched.
TEST_F(BackupAndRestore, RestoreRefusesAnythingButAWholeDesktopAndLeavesTheDesktopAsItWas)
{
    struct Case {
        const char *name;
        std::function<void(const std::string &)> make;
        const char *message;
    };
    const Case cases[] = {
        {"nothing", [](const std::string &) {}, "is empty or not there"},
        {"no database", NoDatabase, "is not a desktop: file is not a database"},
        {"another program's database", OtherProgramsDatabase, "is not a desktop"},
        {"a newer layout",
         [&](const std::string &path) { ChangedCopy(Dir(), path, "PRAGMA user_version = 3"); },
         "is a desktop of layout 3"},
        {"a cut-short desktop",
         [&](const std::string &path) {
             ChangedCopy(Dir(), path, "PRAGMA journal_mode = DELETE");
             wpt::CutLastByte(path);
         },
         "is damaged"},
        {"the desktop itself", [&](const std::string &path) {
             std::filesystem::create_symlink(Database(), path);
         }, "is the desktop itself"},
    };
    std::string bytes = ReadFile(Database());
    int n = 0;
    for (const Case &c : cases) {
        std::string from = Copy("case" + std::to_string(++n) + ".db");
        c.make(from);
        Outcome refused = Run({"restore", from});
        EXPECT_EQ(refused.exitCode, 1) << c.name;
        EXPECT_TRUE(Contains(refused.err, c.message)) << c.name << ": " << refused.err;
        EXPECT_TRUE(Contains(refused.err, "the desktop was left as it was")) << refused.err;
        EXPECT_EQ(ReadFile(Database()), bytes) << c.name;
        EXPECT_TRUE(KeptFiles(Dir()).empty()) << c.name;
    }
}

TEST_F(BackupAndRestore, RestoreIsRefusedWhileAShellHasTheDesktopOpen)
{
    ASSERT_EQ(Run({"backup", Copy("copy.db")}).exitCode, 0);
    wpt::WpdeskProcess shell({"--desktop", Dir(), "--quiet", "shell"});
    ASSERT_TRUE(shell.Send("list\n"));
    ASSERT_TRUE(shell.ReadOutputUntil("\"Editor\""));
    Outcome refused = Run({"restore", Copy("copy.db")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.err, "has the desktop open")) << refused.err;
    EXPECT_TRUE(KeptFiles(Dir()).empty());
    EXPECT_EQ(shell.Wait().exitCode, 0);
    Outcome restored = Run({"restore", Copy("copy.db")});
    EXPECT_EQ(restored.exitCode, 0) << restored.err;
}

// What restore is for: a damaged desktop is replaced, and kept byte for byte as it was.
TEST_F(BackupAndRestore, ADamagedDesktopIsRestored)
{
    std::string listing = Listing();
    ASSERT_EQ(Run({"backup", Copy("copy.db")}).exitCode, 0);
    wpt::CutLastByte(Database());
    std::string damaged = ReadFile(Database());
    ASSERT_NE(Run({"list"}).exitCode, 0);

    Outcome restored = Run({"restore", Copy("copy.db")});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_EQ(Listing(), listing);
    EXPECT_EQ(Run({"check"}).exitCode, 0);
    std::vector<std::string> kept = KeptFiles(Dir());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), damaged);
}

} // namespace
