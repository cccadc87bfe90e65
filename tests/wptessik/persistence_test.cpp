// The folder-close flags with the object's stored state: saved and restored under the class
// title, each object its own, across processes.
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "shell/shell_host.h"
#include "scratch_dir.h"
#include "wptessik_library.h"

namespace wpt {
namespace {

// Drives a separate object tool process against a database file in the fixture's scratch directory
// and compares the printed flags with those stored earlier. Each tool run starts afresh, so
// whatever it prints has come through the file. The last test also restores an object inside the
// test process from the same file, which lets it tell a change in memory from a saved one.
class Persistence : public ::testing::Test {
  protected:
    ProcessResult Tool(const std::string &command, const std::string &title,
                       const std::string &flags = "")
    {
        std::vector<std::string> argv = {OBJECT_TOOL, database, WPTessikLibrary::ModulePath(),
                                         command, title};
        if (!flags.empty())
            argv.push_back(flags);
        return RunProcess(argv);
    }
    std::string ReadFlags(const std::string &title, const char *command = "read")
    {
        ProcessResult result = Tool(command, title);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }

    ScratchDir dir;
    // Must stay declared after dir: members are initialised in declaration order and this path is
    // built from dir.
    std::string database = (dir.Path() / "desktop.db").string();
};

TEST_F(Persistence, FlagsSavedInOneProcessAreRestoredInAnother)
{
    struct {
        const char *title;
        const char *flags;
        const char *restored;
    } cases[] = {{"None", "0", "0x0\n"},
                 {"Settings", "1", "0x1\n"},
                 {"Both", "3", "0x3\n"},
                 {"Every bit kept", "0x105", "0x105\n"},
                 {"All", "0xffffffff", "0xffffffff\n"}};
    for (const auto &c : cases)
        ASSERT_EQ(Tool("create", c.title, c.flags).exitCode, 0) << c.title;
    // Reading starts only after every object is created, so flags kept in one shared place would
    // show the last value, 0xffffffff, for all titles.
    for (const auto &c : cases)
        EXPECT_EQ(ReadFlags(c.title), c.restored) << c.title << ": each object has its own flags";
}

TEST_F(Persistence, FlagsStoredUnderOneTitleAreNotFoundUnderAnother)
{
    ASSERT_EQ(Tool("create", "Editor", "3").exitCode, 0);
    EXPECT_EQ(ReadFlags("Editor", "read-untitled"), "0x0\n")
        << "with the class title not loaded, the flags are looked for under the parent's title";
    // The second read shows that the untitled lookup left the stored value alone.
    EXPECT_EQ(ReadFlags("Editor"), "0x3\n");
}

TEST_F(Persistence, AChangeReachesTheStoreOnlyWithTheNextSave)
{
    ASSERT_EQ(Tool("create", "Editor", "1").exitCode, 0);
    WPTessikLibrary lib;
    ASSERT_TRUE(shell::SetObjectStore(database.c_str()));
    ASSERT_NE(lib.CreateClass(), nullptr);
    WPObject *obj = shell::RestoreObject(shell::FindObject("Editor")->id);
    ASSERT_NE(obj, nullptr);
    auto set = lib.Method<somTD_WPTessik_SetFolderClose>(obj, lib.classData->SetFolderClose);
    set(obj, 0x3);
    // The object here already holds 0x3, but the tool sees only the file, which still has the 0x1
    // from creation.
    EXPECT_EQ(ReadFlags("Editor"), "0x1\n") << "not saved yet";
    ASSERT_TRUE(shell::SaveObject(obj));
    EXPECT_EQ(ReadFlags("Editor"), "0x3\n");

    char setup[] = "TITLE=Editor;UNKNOWNKEY=1;";
    EXPECT_TRUE(WPObject_wpSetup(obj, setup));
    EXPECT_EQ(
        lib.Method<somTD_WPTessik_QueryFolderClose>(obj, lib.classData->QueryFolderClose)(obj),
        0x3u)
        << "no setup key sets the flags";
    shell::ReleaseObject(obj);
}

} // namespace
} // namespace wpt
