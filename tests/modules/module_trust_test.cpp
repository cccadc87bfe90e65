// A module is loaded only when no one but this user or root could have put it where it is:
// the file and every folder above it belong to one of them and no one else may write them.
// A module refused so is never mapped, so none of its code (a constructor least of all) runs.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "modules/dos.h"
#include "modules/modules_host.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 4242;

struct TrustCase {
    const char *name;
    mode_t fileMode;
    mode_t folderMode;
    uid_t fileOwner;   // 0: left as made
    uid_t folderOwner; // 0: left as made
    std::string why;   // empty: loaded; else with the folder's path in place of "FOLDER"
};

const TrustCase kCases[] = {
    {"Private", 0755, 0755, 0, 0, ""},
    {"ReadOnlyForAll", 0444, 0555, 0, 0, ""},
    {"StickyFolderForAll", 0755, 01777, 0, 0, ""},
    {"FileWritableByAll", 0666, 0755, 0, 0, "the file may be written by others (mode 0666)"},
    {"FileWritableByTheGroup", 0664, 0755, 0, 0, "the file may be written by others (mode 0664)"},
    {"FolderWritableByAll", 0755, 0777, 0, 0,
     "its folder FOLDER may be written by others (mode 0777)"},
    {"FolderWritableByTheGroup", 0755, 0775, 0, 0,
     "its folder FOLDER may be written by others (mode 0775)"},
    {"FileOfAnotherUser", 0755, 0755, kOtherUser, 0, "the file belongs to another user (uid 4242)"},
    {"FolderOfAnotherUser", 0755, 0755, 0, kOtherUser,
     "its folder FOLDER belongs to another user (uid 4242)"},
    {"StickyFolderOfAnotherUser", 0755, 01777, 0, kOtherUser,
     "its folder FOLDER belongs to another user (uid 4242)"},
};

TEST(ModuleTrust, OnlyAModuleNoOneElseCouldHavePutThereIsLoaded)
{
    for (const TrustCase &c : kCases) {
        SCOPED_TRACE(c.name);
        if ((c.fileOwner || c.folderOwner) && geteuid() != 0)
            continue; // only root can give a file away
        ScratchDir scratch;
        fs::path folder = scratch.Path() / "shared";
        fs::create_directory(folder);
        std::string module = (folder / "planted.so").string();
        fs::copy_file(TEST_MODULE, module);
        ASSERT_EQ(chmod(module.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        if (c.fileOwner) {
            ASSERT_EQ(chown(module.c_str(), c.fileOwner, static_cast<gid_t>(-1)), 0);
        }
        if (c.folderOwner) {
            ASSERT_EQ(chown(folder.c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0);
        }

        CHAR szFail[CCHMAXPATH] = "";
        HMODULE hmod = 0;
        APIRET rc = DosLoadModule(szFail, sizeof szFail, module.c_str(), &hmod);
        if (c.why.empty()) {
            EXPECT_EQ(rc, NO_ERROR) << modules::LastLoadError();
            EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
        } else {
            std::string why = c.why;
            if (auto at = why.find("FOLDER"); at != std::string::npos)
                why.replace(at, 6, folder.string());
            EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
            EXPECT_EQ(hmod, 0u);
            EXPECT_EQ(std::string(szFail), module);
            EXPECT_EQ(modules::LastLoadError(), why);
            EXPECT_EQ(dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr)
                << "the module was never mapped";
        }
        chmod(folder.c_str(), 0755); // so that the scratch folder can be removed
    }
}

// The folders judged are those of the file itself, wherever a link that names it lies: a link in
// a folder open to all can be replaced by another, but that one would be judged the same.
TEST(ModuleTrust, AModuleIsJudgedWhereItIsNotWhereALinkToItIs)
{
    ScratchDir scratch;
    fs::path open = scratch.Path() / "open";
    fs::create_directory(open);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    fs::path link = open / "link.so";
    fs::create_symlink(TEST_MODULE, link);
    CHAR szFail[CCHMAXPATH] = "";
    HMODULE hmod = 0;
    EXPECT_EQ(DosLoadModule(szFail, sizeof szFail, link.c_str(), &hmod), NO_ERROR)
        << modules::LastLoadError();
    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);

    fs::path planted = open / "planted.so";
    fs::copy_file(TEST_MODULE, planted);
    fs::path safe = scratch.Path() / "safe.so";
    fs::create_symlink(planted, safe);
    EXPECT_EQ(DosLoadModule(szFail, sizeof szFail, safe.c_str(), &hmod), ERROR_ACCESS_DENIED);
    EXPECT_EQ(modules::LastLoadError(),
              "its folder " + open.string() + " may be written by others (mode 0777)");
}

} // namespace
