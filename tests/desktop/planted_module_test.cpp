// A desktop file names the class libraries to load, and whoever could write a library's file or
// folder could make wpdesk run their code: such a library is not loaded, and its objects are
// listed as of a class that cannot load, with the reason.
#include <sys/stat.h>

#include <filesystem>

#include "desktop_fixture.h"

namespace {

namespace fs = std::filesystem;
using wpt::Contains;
using wpt::Outcome;

using PlantedModule = wpt::DesktopTest;

TEST_F(PlantedModule, ALibraryOthersMayWriteIsNotLoadedAndItsObjectsStayListed)
{
    Create("Clock");
    fs::path shared = fs::path(Dir()) / "shared";
    fs::create_directory(shared);
    std::string library = (shared / "wptessik.so").string();
    fs::copy_file(WPTESSIK_MODULE, library);
    ASSERT_EQ(Run({"register", "WPTessik", library}).exitCode, 0);

    const struct {
        const char *name;
        mode_t fileMode, folderMode;
        std::string why;
    } cases[] = {
        {"FileWritableByAll", 0666, 0755, "the file may be written by others (mode 0666)"},
        {"FolderWritableByAll", 0755, 0777,
         "its folder " + shared.string() + " may be written by others (mode 0777)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(chmod(library.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
        std::string cannot = "class WPTessik cannot be loaded from " + library + ": " + c.why;

        Outcome listed = Run({"list"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_TRUE(Contains(listed.out, "  \"Clock\"  (WPTessik)\n      " + cannot + "\n"))
            << listed.out;
        EXPECT_TRUE(Contains(Run({"classes"}).out, "WPTessik  (" + cannot)) << c.name;
        Outcome opened = Run({"open", "Clock"});
        EXPECT_EQ(opened.exitCode, 1);
        EXPECT_TRUE(opened.err.starts_with("wpdesk: " + cannot)) << opened.err;
        Outcome registered = Run({"register", "WPTessik", library});
        EXPECT_EQ(registered.exitCode, 1);
        EXPECT_TRUE(Contains(registered.err, c.why)) << registered.err;
    }

    // Private to the user again, the library is loaded as before.
    ASSERT_EQ(chmod(library.c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0755), 0);
    Outcome opened = Run({"open", "Clock", "--view", "settings"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
}

} // namespace
