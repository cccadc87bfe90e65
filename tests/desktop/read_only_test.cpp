// A desktop the user cannot write to: what only reads works, and every write fails with its real
// cause, with nothing reported as done that was not stored.
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

#include "desktop_fixture.h"

namespace {

using wpt::Bytes;
using wpt::Contains;
using wpt::Outcome;

// Makes a file or directory read-only while it lives: for root, whom file modes do not stop, by
// the file system's immutable flag; for anyone else, by its mode.
class ReadOnly {
  public:
    // Never throws: when the mode cannot be read or the change is refused, `made_` stays false, so
    // a test has to ask Made() before it relies on the path being read-only.
    explicit ReadOnly(std::string path) : path_(std::move(path))
    {
        struct stat st {};
        if (geteuid() == 0) {
            made_ = SetImmutable(true);
        } else if (stat(path_.c_str(), &st) == 0) {
            // The whole mode is kept for the destructor; only the three write bits are taken away,
            // so 0644 becomes 0444 and 0755 becomes 0555.
            mode_ = st.st_mode;
            made_ = chmod(path_.c_str(), mode_ & ~0222) == 0;
        }
    }
    // Undoes only a change that was made, by the same means. While the immutable flag is set not
    // even root can write, rename or delete the path, so it must not outlive the test.
    ~ReadOnly()
    {
        if (made_ && geteuid() == 0)
            SetImmutable(false);
        else if (made_)
            chmod(path_.c_str(), mode_);
    }
    bool Made() const { return made_; }

  private:
    bool SetImmutable(bool on)
    {
        // Reading is enough for the flag calls, and it is the one way to open that works both for
        // a directory and for a file that is already immutable.
        int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        // The present flags are read first and only one bit is changed. If the read fails, nothing
        // is set, since writing back `flags` as 0 would clear the file's other flags.
        bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set = set && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            close(fd);
        return set;
    }

    std::string path_;
    bool made_ = false;
    // Filled in only when the mode is what gets changed; under root it stays 0 and is not used.
    mode_t mode_ = 0;
};

using ReadOnlyDesktop = wpt::DesktopTest;

// The indexes of the desktop's objects, by name, as they stand in `file`.
std::vector<std::string> ObjectIndexes(const std::string &file)
{
    std::vector<std::string> names;
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Indexes that SQLite makes by itself for UNIQUE or PRIMARY KEY have no SQL text and are left
    // out. A database that cannot be queried gives an empty list, just as one without indexes
    // does.
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = "
                           "'objects' AND sql IS NOT NULL ORDER BY name",
                           -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return names;
}

// A desktop made before its objects were indexed is read as it is while it cannot be written,
// and gets the indexes from the first wpdesk that can write to it.
TEST_F(ReadOnlyDesktop, ADesktopWithoutTheIndexesOfItsObjectsIsReadAndGetsThemFromItsFirstWriter)
{
    Create("Clock");
    Create("Editor");
    // In name order, as ObjectIndexes sorts them, because the vectors are compared element by
    // element.
    const std::vector<std::string> indexes = {"objects_by_folder", "objects_by_title"};
    ASSERT_EQ(ObjectIndexes(Database()), indexes);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DROP INDEX objects_by_title; DROP INDEX objects_by_folder", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(ObjectIndexes(Database()).empty());
    {
        // The inner block ends the read-only state before the last run below; a skip leaves
        // through the destructor too.
        ReadOnly readOnly(Database());
        if (!readOnly.Made())
            GTEST_SKIP() << "this file system cannot make a file read-only";
        Outcome listed = Run({"list", "Programs"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_TRUE(Contains(listed.out, "\"Clock\"  (WPTessik)\n")) << listed.out;
        EXPECT_TRUE(Contains(listed.out, "\"Editor\"  (WPTessik)\n")) << listed.out;
        Outcome opened = Run({"open", "Editor", "--view", "settings"});
        EXPECT_EQ(opened.exitCode, 0) << opened.err;
        EXPECT_TRUE(ObjectIndexes(Database()).empty());
    }
    // The same command that left the file alone above now adds both indexes, so opening an object
    // is enough and no explicit write is needed.
    Outcome opened = Run({"open", "Editor", "--view", "settings"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(ObjectIndexes(Database()), indexes);
}

TEST_F(ReadOnlyDesktop, AFileThatCannotBeWrittenIsReadAndEveryWriteFailsWithItsCause)
{
    Create("Clock");
    // Stored while writing still works, so that the refused F3 below has an earlier key to leave
    // in place.
    ASSERT_EQ(Run({"settings", "Clock", "--key", "F5"}).exitCode, 0);
    ReadOnly readOnly(Database());
    if (!readOnly.Made())
        GTEST_SKIP() << "this file system cannot make a file read-only";

    Outcome listed = Run({"list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_TRUE(Contains(listed.out, "Folder-closing key: F5\n")) << listed.out;

    Outcome picked = Run({"settings", "Clock", "--key", "F3"});
    EXPECT_EQ(picked.exitCode, 1);
    EXPECT_TRUE(Contains(picked.err, "the folder-closing key F3 was not stored: attempt to write "
                                     "a readonly database\n"))
        << picked.err;
    EXPECT_FALSE(Contains(picked.out, "Saved")) << picked.out;
    // Still the entry that the F5 run stored.
    EXPECT_EQ(KeyEntry(), Bytes(0x24));

    Outcome ticked = Run({"settings", "Clock", "--close-on-run", "on"});
    EXPECT_EQ(ticked.exitCode, 1);
    EXPECT_TRUE(Contains(ticked.err, "attempt to write a readonly database")) << ticked.err;
    EXPECT_EQ(StoredFlags("Clock"), Bytes(0));

    Outcome made = Run({"folder", "Games"});
    EXPECT_EQ(made.exitCode, 1);
    EXPECT_TRUE(Contains(made.err, "attempt to write a readonly database")) << made.err;
}

TEST_F(ReadOnlyDesktop, ADirectoryThatCannotBeWrittenIsRead)
{
    Create("Clock");
    {
        // Only the directory is closed to writing, not the database file. SQLite needs to create
        // its journal beside the database before it changes it, so a write fails here as well,
        // while reading needs no new file.
        ReadOnly readOnly(Dir());
        if (!readOnly.Made())
            GTEST_SKIP() << "this file system cannot make a directory read-only";

        Outcome listed = Run({"list"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_TRUE(Contains(listed.out, "\"Clock\"  (WPTessik)")) << listed.out;
        Outcome classes = Run({"classes"});
        EXPECT_EQ(classes.exitCode, 0) << classes.err;

        Outcome ticked = Run({"settings", "Clock", "--close-on-run", "on"});
        EXPECT_EQ(ticked.exitCode, 1);
        EXPECT_TRUE(Contains(ticked.err, "attempt to write a readonly database")) << ticked.err;
        // One line break means one line of error: the cause is told once, with no further message
        // after it.
        EXPECT_EQ(std::count(ticked.err.begin(), ticked.err.end(), '\n'), 1) << ticked.err;
    }
    // Read after the block, when the directory can be written again: the refused run left no
    // change behind to turn up later.
    EXPECT_EQ(StoredFlags("Clock"), Bytes(0));
}

} // namespace
