// Module services as a class library and the desktop use them: loading, finding a loaded module
// again by its file, reaching its exports, and failing the way the kernel API reports failure.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "load_module.h"
#include "modules/dos.h"
#include "scratch_dir.h"
#include "spy/spy.h"
#include "spy_expect.h"

namespace {

namespace fs = std::filesystem;
using wpt::kAny;

// What an entry-point result holds before a call that must empty it.
void NotAnEntry(void) {}

// Asks for the handle of a loaded module and drops the return code, as 0 already tells that it is
// not loaded. Starting at 99 exposes a query that leaves its output unset.
HMODULE HandleOf(const std::string &file)
{
    HMODULE hmod = 99;
    DosQueryModuleHandle(file.c_str(), &hmod);
    return hmod;
}

// Two loads of one file share a handle and need two frees. Only after the second is the module
// gone to a query, and a third free is refused.
TEST(ModuleServices, LoadingAgainGivesTheSameHandleUntilTheLastFree)
{
    // Recording starts before the first load, so that the sequence checked at the end begins with
    // it.
    spy::Start();
    HMODULE hmod = LoadModule(TEST_MODULE);
    ASSERT_NE(hmod, 0u);
    EXPECT_EQ(LoadModule(TEST_MODULE), hmod);
    // Another file gets a handle of its own, and loading it does not add to the count of the first
    // module.
    EXPECT_NE(LoadModule(PLAIN_MODULE), hmod);
    EXPECT_EQ(HandleOf(TEST_MODULE), hmod);

    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
    EXPECT_EQ(HandleOf(TEST_MODULE), hmod) << "one load is still not freed";
    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
    EXPECT_EQ(HandleOf(TEST_MODULE), 0u);
    EXPECT_EQ(DosFreeModule(hmod), ERROR_INVALID_HANDLE);

    HMODULE reloaded = LoadModule(TEST_MODULE);
    EXPECT_NE(reloaded, 0u);
    EXPECT_NE(reloaded, hmod) << "a freed handle must not come back to name another load";

    // The rows follow the calls above in order, including those made inside LoadModule and
    // HandleOf. A call added or moved above needs the same change here. Addresses of local
    // variables differ from run to run, so they are matched by kAny.
    wpt::ExpectSequence(spy::Calls(),
                        {{"DosLoadModule", {kAny, CCHMAXPATH, TEST_MODULE, kAny}, NO_ERROR},
                         {"DosLoadModule", {kAny, CCHMAXPATH, TEST_MODULE, kAny}, NO_ERROR},
                         {"DosLoadModule", {kAny, CCHMAXPATH, PLAIN_MODULE, kAny}, NO_ERROR},
                         {"DosQueryModuleHandle", {TEST_MODULE, kAny}, NO_ERROR},
                         {"DosFreeModule", {hmod}, NO_ERROR},
                         {"DosQueryModuleHandle", {TEST_MODULE, kAny}, NO_ERROR},
                         {"DosFreeModule", {hmod}, NO_ERROR},
                         {"DosQueryModuleHandle", {TEST_MODULE, kAny}, ERROR_MOD_NOT_FOUND},
                         {"DosFreeModule", {hmod}, ERROR_INVALID_HANDLE},
                         {"DosLoadModule", {kAny, CCHMAXPATH, TEST_MODULE, kAny}, NO_ERROR}},
                        "load, query and free");
}

// The module is loaded by one path and then asked for by others. What counts is the file a path
// leads to, not its spelling.
TEST(ModuleServices, FindsALoadedModuleByAnyPathToItsFile)
{
    ScratchDir scratch;
    // A symbolic link resolves a relative target from its own directory, so the link below needs
    // an absolute path to reach the module.
    fs::path module = fs::absolute(TEST_MODULE);
    fs::path link = scratch.Path() / "link.so";
    fs::create_symlink(module, link);
    HMODULE hmod = LoadModule(TEST_MODULE);

    // The second row leaves the module's directory and enters it again: /a/b/m.so is asked for as
    // /a/b/./../b/m.so.
    const struct {
        const char *name;
        std::string file;
        HMODULE expected;
    } cases[] = {
        {"the path it was loaded by", TEST_MODULE, hmod},
        {"a path with . and ..",
         (module.parent_path() / "." / ".." / module.parent_path().filename() / module.filename())
             .string(),
         hmod},
        {"a symbolic link to it", link.string(), hmod},
        {"a module file that is not loaded", PLAIN_MODULE, 0},
        {"a file that does not exist", (scratch.Path() / "missing.so").string(), 0},
    };
    for (const auto &c : cases) {
        HMODULE found = 99;
        APIRET rc = DosQueryModuleHandle(c.file.c_str(), &found);
        EXPECT_EQ(found, c.expected) << c.name;
        // The expected handle also decides the return code: 0 goes with ERROR_MOD_NOT_FOUND, any
        // other with NO_ERROR.
        EXPECT_EQ(rc, c.expected ? NO_ERROR : ERROR_MOD_NOT_FOUND) << c.name;
    }
}

// The failing file's name must fit the length the caller gives, terminating null included.
TEST(ModuleServices, FailedLoadNamesTheFileThatFailedInABoundedBuffer)
{
    ScratchDir scratch;
    std::string missing = (scratch.Path() / "missing.so").string();
    std::string text = scratch.Write("text.so", "not a module\n");

    // A length of 8 leaves room for 7 characters and the null. A length of 0 means the buffer may
    // not be written at all, so it keeps its first text.
    const struct {
        const char *name;
        std::string file;
        ULONG cbFailName;
        APIRET expected;
        std::string failName;
    } cases[] = {
        {"missing file", missing, CCHMAXPATH, ERROR_FILE_NOT_FOUND, missing},
        {"file that is no module", text, CCHMAXPATH, ERROR_BAD_FORMAT, text},
        {"name cut to the buffer", missing, 8, ERROR_FILE_NOT_FOUND, missing.substr(0, 7)},
        {"no buffer for the name", missing, 0, ERROR_FILE_NOT_FOUND, "untouched"},
    };
    for (const auto &c : cases) {
        // The buffer is really CCHMAXPATH long in each row, so only the length passed to the call
        // limits what is written.
        CHAR szFail[CCHMAXPATH] = "untouched";
        HMODULE hmod = 99;
        EXPECT_EQ(DosLoadModule(szFail, c.cbFailName, c.file.c_str(), &hmod), c.expected) << c.name;
        EXPECT_EQ(hmod, 0u) << c.name;
        EXPECT_EQ(std::string(szFail), c.failName) << c.name;
    }
}

// The loader knows a module by the name of the descriptor it was checked through. A module it
// keeps mapped after the last free must not be taken for another file opened later on the same
// descriptor number.
TEST(ModuleServices, AModuleThatStaysMappedIsNotTakenForTheNextFile)
{
    // The two modules give different answers, 43 and 42, so the result shows whose code was
    // reached. The order matters: the resident module has to be loaded and freed before the other
    // is opened.
    const struct {
        const char *file;
        int answer;
    } loads[] = {{RESIDENT_MODULE, 43}, {PLAIN_MODULE, 42}};
    for (const auto &load : loads) {
        HMODULE hmod = LoadModule(load.file);
        PFN pfn = nullptr;
        ASSERT_EQ(DosQueryProcAddr(hmod, 0, "TestModuleAnswer", &pfn), NO_ERROR) << load.file;
        // PFN is a general function pointer and has to be cast back to the function's own type
        // before the call.
        EXPECT_EQ(reinterpret_cast<int (*)(void)>(pfn)(), load.answer) << load.file;
        CHAR szName[CCHMAXPATH];
        EXPECT_EQ(DosQueryModuleName(hmod, sizeof szName, szName), NO_ERROR);
        EXPECT_EQ(std::string(szName), fs::canonical(load.file).string());
        // This free has to come before the next load, as it ends the module's last use while its
        // file may stay mapped.
        EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
    }
}

// A lookup goes by name with ordinal 0 and covers the module's own exports, not those of the
// libraries it depends on.
TEST(ModuleServices, ReachesOnlyTheModulesOwnExportsByName)
{
    HMODULE hmod = LoadModule(TEST_MODULE);
    PFN pfn = nullptr;
    ASSERT_EQ(DosQueryProcAddr(hmod, 0, "TestModuleAnswer", &pfn), NO_ERROR);
    ASSERT_NE(pfn, nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)(void)>(pfn)(), 42);

    // The first row gives a valid name, so only the ordinal of 1 can be the cause of its failure.
    // The strlen row matters because a plain dlsym on a module's handle also searches the
    // libraries it was linked with.
    const struct {
        const char *name;
        ULONG ordinal;
        const char *proc;
        APIRET expected;
    } cases[] = {
        {"by ordinal", 1, "TestModuleAnswer", ERROR_INVALID_ORDINAL},
        {"a name it does not export", 0, "TestModuleHidden", ERROR_PROC_NOT_FOUND},
        {"a name no module has", 0, "NoSuchEntry", ERROR_PROC_NOT_FOUND},
        {"a name of a library it uses", 0, "strlen", ERROR_PROC_NOT_FOUND},
    };
    for (const auto &c : cases) {
        // Starts as a real function, so a null afterwards shows that the failed call emptied it.
        PFN found = &NotAnEntry;
        EXPECT_EQ(DosQueryProcAddr(hmod, c.ordinal, c.proc, &found), c.expected) << c.name;
        EXPECT_EQ(found, nullptr) << c.name;
    }
}

TEST(ModuleServices, ModuleNameIsTheFullPathOfItsFile)
{
    HMODULE hmod = LoadModule(TEST_MODULE);
    std::string path = fs::canonical(TEST_MODULE).string();
    CHAR szName[CCHMAXPATH];
    EXPECT_EQ(DosQueryModuleName(hmod, sizeof szName, szName), NO_ERROR);
    EXPECT_EQ(std::string(szName), path);

    // Six characters hold five of the path and the null. The call reports ERROR_BAD_LENGTH but
    // still fills the buffer: /usr/lib/m.so would come back as /usr/.
    CHAR szShort[6];
    EXPECT_EQ(DosQueryModuleName(hmod, sizeof szShort, szShort), ERROR_BAD_LENGTH);
    EXPECT_EQ(std::string(szShort), path.substr(0, 5));
}

// Each row has one bad argument and keeps the others valid, so the return code can be traced to
// that argument.
TEST(ModuleServices, RejectsBadHandlesAndArguments)
{
    HMODULE hmod = LoadModule(TEST_MODULE);
    HMODULE out = 0;
    PFN pfn = nullptr;
    CHAR sz[CCHMAXPATH];
    // The calls are wrapped in lambdas so that they run in the loop below. They share `out`, `pfn`
    // and `sz`, whose contents are not checked; only the return codes are.
    const struct {
        const char *name;
        std::function<APIRET()> call;
        APIRET expected;
    } cases[] = {
        {"load without a handle address",
         [&] { return DosLoadModule(sz, sizeof sz, TEST_MODULE, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"load without a file", [&] { return DosLoadModule(sz, sizeof sz, nullptr, &out); },
         ERROR_INVALID_PARAMETER},
        {"load of an empty name", [&] { return DosLoadModule(sz, sizeof sz, "", &out); },
         ERROR_INVALID_PARAMETER},
        {"load with a length but no buffer",
         [&] { return DosLoadModule(nullptr, 10, TEST_MODULE, &out); }, ERROR_INVALID_PARAMETER},
        {"free of handle 0", [&] { return DosFreeModule(0); }, ERROR_INVALID_HANDLE},
        {"free of a handle never given", [&] { return DosFreeModule(hmod + 1000); },
         ERROR_INVALID_HANDLE},
        {"handle query without an address",
         [&] { return DosQueryModuleHandle(TEST_MODULE, nullptr); }, ERROR_INVALID_PARAMETER},
        {"handle query without a file", [&] { return DosQueryModuleHandle(nullptr, &out); },
         ERROR_INVALID_PARAMETER},
        {"entry of handle 0", [&] { return DosQueryProcAddr(0, 0, "TestModuleAnswer", &pfn); },
         ERROR_INVALID_HANDLE},
        {"entry without a name", [&] { return DosQueryProcAddr(hmod, 0, nullptr, &pfn); },
         ERROR_INVALID_PARAMETER},
        {"entry without an address",
         [&] { return DosQueryProcAddr(hmod, 0, "TestModuleAnswer", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"name of handle 0", [&] { return DosQueryModuleName(0, sizeof sz, sz); },
         ERROR_INVALID_HANDLE},
        {"name into no buffer", [&] { return DosQueryModuleName(hmod, 0, sz); },
         ERROR_INVALID_PARAMETER},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;
    // The same handle must still be found, so neither the refused frees nor the refused loads
    // disturbed the module.
    EXPECT_EQ(HandleOf(TEST_MODULE), hmod) << "the module stays loaded through bad calls";
}

// Each call fails once when told to, with its outputs empty, and works again on the next call.
TEST(ModuleServices, EachCallFailsOnDemand)
{
    // Loaded before any failure is requested, because the later rows need a valid handle.
    HMODULE hmod = LoadModule(TEST_MODULE);
    // Each lambda runs twice, first failing and then succeeding, so its checks have to hold for
    // both outcomes. The last row loads the module itself before each free, so there is always a
    // load for that free to release.
    const struct {
        const char *op;
        std::function<APIRET()> call;
        APIRET expected;
    } cases[] = {
        {"DosLoadModule",
         [] {
             CHAR sz[CCHMAXPATH] = "";
             HMODULE h = 99;
             APIRET rc = DosLoadModule(sz, sizeof sz, PLAIN_MODULE, &h);
             // Checked only on failure; on the second run the load succeeds and the handle is a
             // real one.
             if (rc != NO_ERROR) {
                 EXPECT_EQ(h, 0u);
                 EXPECT_STREQ(sz, PLAIN_MODULE);
                 // HandleOf goes through DosQueryModuleHandle, which has not been told to fail in
                 // this row. The check relies on nothing else in the process having PLAIN_MODULE
                 // loaded.
                 EXPECT_EQ(HandleOf(PLAIN_MODULE), 0u) << "a failed load loads nothing";
             }
             return rc;
         },
         ERROR_FILE_NOT_FOUND},
        {"DosQueryModuleHandle",
         [] {
             HMODULE h = 99;
             APIRET rc = DosQueryModuleHandle(TEST_MODULE, &h);
             // Comparing the two conditions covers both runs: the handle is 0 on failure and
             // anything else on success.
             EXPECT_EQ(h == 0, rc != NO_ERROR);
             return rc;
         },
         ERROR_MOD_NOT_FOUND},
        {"DosQueryProcAddr",
         [&] {
             PFN pfn = &NotAnEntry;
             APIRET rc = DosQueryProcAddr(hmod, 0, "TestModuleAnswer", &pfn);
             EXPECT_EQ(pfn == nullptr, rc != NO_ERROR);
             return rc;
         },
         ERROR_PROC_NOT_FOUND},
        {"DosQueryModuleName",
         [&] {
             CHAR sz[CCHMAXPATH] = "untouched";
             APIRET rc = DosQueryModuleName(hmod, sizeof sz, sz);
             // On success the path replaces the first text, and a path is never empty; on failure
             // the buffer must be an empty string, not the text it started with.
             EXPECT_EQ(sz[0] == '\0', rc != NO_ERROR);
             return rc;
         },
         ERROR_INVALID_HANDLE},
        {"DosFreeModule", [&] { return DosFreeModule(LoadModule(TEST_MODULE)); }, ERROR_INVALID_HANDLE},
    };
    for (const auto &c : cases) {
        // Requests a single failure, which the next call uses up. The call after it must then
        // succeed without any reset in between.
        spy::FailNext(c.op, 1);
        EXPECT_EQ(c.call(), c.expected) << c.op << " when told to fail";
        EXPECT_EQ(c.call(), NO_ERROR) << c.op << " on the next call";
    }
}

} // namespace
