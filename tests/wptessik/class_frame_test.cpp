// Class creation and registration of WPTessik and M_WPTessik, method resolution through the
// class data records, stubs, entry trace and the module's exports.
#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "som/som_host.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "wptessik_library.h"

namespace wpt {
namespace {

// Has the module build its metaclass and class, then compares the runtime calls the spy recorded
// with what the class data records hold. A typical test constructs the library, arms a failure or
// starts the spy, calls a creation function and compares. That order matters: starting the spy
// drops earlier calls, and the records' class objects stay null until creation. The version and
// failure tests read the captured runtime output instead of the call list. The names below must
// stay in slot order, because the registration test pairs them with method tokens by index.
const char *const kNewMethods[] = {"QueryFolderClose",    "SetFolderClose",
                                   "AddFolderOptionPage", "AddFolderKeyPage",
                                   "FindKeyFromScancode", "FindScancodeFromKey"};
// The registration test expects one somOverrideSMethod call per name in this order, so the order
// here has to follow the module's own.
const char *const kOverrides[] = {"wpInitData",     "wpUnInitData",       "wpSaveState",
                                  "wpRestoreState", "wpAddSettingsPages", "wpOpen",
                                  "wpSetup"};

TEST(ClassFrame, ModuleExportsExactlyTheSixNamesOfItsDefinition)
{
    std::string command = "nm -D --defined-only " + WPTessikLibrary::ModulePath();
    // pclose is the deleter, so the pipe is closed on every way out of the test.
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::set<std::string> exported;
    char line[512];
    while (fgets(line, sizeof line, pipe.get())) {
        char address[64], kind[8], name[256];
        // The widths leave room for the terminator, for example 63 characters in address[64]. A
        // line without three fields is skipped; if the command prints nothing, the set stays empty
        // and the comparison fails.
        if (std::sscanf(line, "%63s %7s %255s", address, kind, name) == 3)
            exported.insert(name);
    }
    EXPECT_EQ(exported, (std::set<std::string>{"WPTessikNewClass", "M_WPTessikCClassData",
                                               "M_WPTessikClassData", "M_WPTessikNewClass",
                                               "WPTessikClassData", "WPTessikCClassData"}));
}

TEST(ClassFrame, RecordsAreFilledInOrderWithTheClassObjectLast)
{
    WPTessikLibrary lib;
    EXPECT_EQ(lib.classData->classObject, nullptr);
    // At each step of construction, look at what the records already hold.
    std::vector<std::string> seen;
    // The lambda refers to the locals lib and seen, so it is removed again before the first ASSERT
    // that could leave the test.
    spy::Observe([&](const spy::Call &call) {
        if (call.name == "somClassReady" || call.name == "somSetClassData")
            seen.push_back(call.name + (lib.classData->classObject ? " with" : " without") +
                           " class object");
    });
    spy::Start();
    SOMClass *cls = lib.NewClass(1, 8);
    spy::Observe(nullptr);

    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, lib.classData->classObject);
    // Two classes pass through two steps each, the metaclass first. All four entries look at
    // WPTessik's record, so the first pair shows that it is still empty while M_WPTessik is built.
    EXPECT_EQ(seen, (std::vector<std::string>{"somSetClassData without class object",
                                              "somClassReady without class object",
                                              "somSetClassData without class object",
                                              "somClassReady without class object"}));

    // WPTessik: token after token in slot order, each one slot after the last.
    somMToken tokens[] = {lib.classData->QueryFolderClose,    lib.classData->SetFolderClose,
                          lib.classData->AddFolderOptionPage, lib.classData->AddFolderKeyPage,
                          lib.classData->FindKeyFromScancode, lib.classData->FindScancodeFromKey};
    // If the first token were 40, the others would have to be 41 to 45.
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(tokens[i], tokens[0] + i) << kNewMethods[i];
    // Each entry gives a call's name, its arguments and, where it matters, its result. The 6
    // passed to somInitClass matches the six methods added below, and 1, 8 is the version asked
    // for above.
    std::vector<Call> registration = {
        {"somNew"},
        {"somInitClass", {kAny, "WPTessik", kAny, 4, 6, 1, 8}},
        {"somGetInstanceToken", {kAny}, lib.cclassData->instanceDataToken}};
    // Expecting tokens[i] as the result ties the value the runtime returned to the field it was
    // stored in, so two swapped fields would fail here.
    for (int i = 0; i < 6; ++i)
        registration.push_back({"somAddStaticMethod", {kAny, kNewMethods[i], "----"}, tokens[i]});
    for (const char *name : kOverrides)
        registration.push_back({"somOverrideSMethod", {kAny, name}});
    registration.push_back({"somGetPClsMtab", {kAny}, lib.cclassData->parentMtab});
    registration.push_back({"somSetClassData", {kAny, lib.classData}});
    registration.push_back({"somClassReady"});
    auto calls = spy::Calls();
    // The metaclass is built first; its registration ends with its own somClassReady.
    auto wptessikStart = std::find_if(calls.begin(), calls.end(), [](const spy::Call &c) {
        // The name is tested first, because std::get throws when an argument does not hold a
        // string.
        return c.name == "somInitClass" && std::get<std::string>(c.args[1]) == "WPTessik";
    });
    ASSERT_NE(wptessikStart, calls.end());
    // Searches backwards from WPTessik's somInitClass for the nearest somNew. A forward search
    // would stop at the metaclass's somNew, which comes earlier.
    auto wptessikNew = std::find_if(std::make_reverse_iterator(wptessikStart), calls.rend(),
                                    [](const spy::Call &c) { return c.name == "somNew"; });
    ASSERT_NE(wptessikNew, calls.rend());
    // base() of a reverse iterator points one past the element found. With somNew at index 5 it
    // gives 6, and the - 1 brings the range back to 5.
    ExpectSequence(std::vector<spy::Call>(wptessikNew.base() - 1, calls.end()), registration,
                   "WPTessik's registration");

    // The + 1 keeps WPTessik's somInitClass in the range. As the list's last entry, it proves that
    // the metaclass was registered before it.
    ExpectSequence(std::vector<spy::Call>(calls.begin(), wptessikStart + 1),
                   {{"somInitClass", {kAny, "M_WPTessik", kAny, 0, 1, 1, 8}},
                    {"somAddStaticMethod",
                     {kAny, "clsQueryModuleHandle", "----"},
                     lib.mclassData->clsQueryModuleHandle},
                    {"somOverrideSMethod", {kAny, "wpclsInitData"}},
                    {"somOverrideSMethod", {kAny, "wpclsUnInitData"}},
                    {"somOverrideSMethod", {kAny, "wpclsQueryTitle"}},
                    {"somInitClass", {kAny, "WPTessik"}}},
                   "M_WPTessik's registration, before WPTessik's");
}

// A version pair passed to a creation function, and whether the function has to accept it.
struct VersionCase {
    LONG major, minor;
    bool accepted;
};
// Major 0 and 1 are accepted, while 2 and -1 are refused. The minor number has an upper limit of 8
// and is compared as signed, so -1 passes and 9 fails, even with major 0.
const VersionCase kVersions[] = {{0, 0, true},  {1, 0, true},  {0, 8, true},
                                 {1, 8, true},  {1, -1, true}, {1, 9, false},
                                 {0, 9, false}, {2, 0, false}, {-1, 0, false}};

TEST(ClassFrame, VersionTestOfBothCreationFunctions)
{
    WPTessikLibrary lib;
    RuntimeOutput output;
    // One library serves all rounds. The first round, 0, 0, already creates both classes, so the
    // refusals further down must return null although the class exists.
    for (const auto &c : kVersions) {
        for (bool meta : {false, true}) {
            // The captured text and error codes are static and would otherwise carry over from the
            // round before.
            RuntimeOutput::text.clear();
            RuntimeOutput::errors.clear();
            SOMClass *cls = meta ? lib.MNewClass(c.major, c.minor) : lib.NewClass(c.major, c.minor);
            std::string what = std::string(meta ? "M_WPTessikNewClass" : "WPTessikNewClass") + "(" +
                               std::to_string(c.major) + ", " + std::to_string(c.minor) + ")";
            if (c.accepted) {
                EXPECT_NE(cls, nullptr) << what;
                EXPECT_EQ(RuntimeOutput::text, "") << what;
                EXPECT_TRUE(RuntimeOutput::errors.empty()) << what;
            } else {
                EXPECT_EQ(cls, nullptr) << what;
                EXPECT_EQ(RuntimeOutput::text, (meta ? "M_WPTessikNewClass" : "WPTessikNewClass") +
                                                   std::string(": Error, bad version numbers.\n"))
                    << what;
                EXPECT_EQ(RuntimeOutput::errors, std::vector<int>{20079}) << what;
            }
        }
    }
}

// Counts the calls recorded since the last spy::Start. The cast lets the result be compared with
// plain int literals.
int CountCalls(const char *name)
{
    return static_cast<int>(CallsNamed(spy::Calls(), name).size());
}

TEST(ClassFrame, CreatingTheClassCreatesTheMetaclassOnceAndNothingTwice)
{
    WPTessikLibrary lib;
    spy::Start();
    SOMClass *cls = lib.NewClass(0, 0);
    // One construction for the metaclass and one for the class itself.
    EXPECT_EQ(CountCalls("somConstructClass"), 2);
    ASSERT_NE(cls, nullptr);
    // An object's method table names its class, so for a class object this is the metaclass.
    EXPECT_EQ(cls->mtab->classObject, lib.mclassData->classObject) << "WPTessik is an M_WPTessik";
    // No class named M_WPTessik is looked up while M_WPTessik is built; its metaclass is the
    // class of M_WPProgram.
    auto finds = CallsNamed(spy::Calls(), "somFindClass");
    // Fatal on a wrong count, because the next three lines index the list. The order is parent,
    // parent's metaclass, own metaclass, and the failure cases further down rely on it.
    ASSERT_EQ(finds.size(), 3u);
    EXPECT_EQ(std::get<std::string>(finds[0].args[1]), "WPProgram");
    EXPECT_EQ(std::get<std::string>(finds[1].args[1]), "M_WPProgram");
    EXPECT_EQ(std::get<std::string>(finds[2].args[1]), "M_WPTessik");
    auto constructs = CallsNamed(spy::Calls(), "somConstructClass");
    // The recorded calls were copied out before this, so the test's own lookup cannot disturb
    // them.
    SOMClass *mWPProgram =
        SOMClassMgr_somFindClass(SOMClassMgrObject, somIdFromString("M_WPProgram"), 0, 0);
    // The spy keeps pointers as 64-bit numbers, hence the cast. Entry 0 is M_WPTessik, since the
    // metaclass is constructed first.
    EXPECT_EQ(std::get<std::uint64_t>(constructs[0].args[2]),
              reinterpret_cast<std::uint64_t>(mWPProgram->mtab->classObject));

    // With both classes in place, the creation functions must hand back the stored objects without
    // a single recorded call.
    spy::Start();
    EXPECT_EQ(lib.NewClass(1, 8), cls);
    EXPECT_EQ(lib.MNewClass(0, 0), lib.mclassData->classObject);
    EXPECT_TRUE(spy::Calls().empty()) << Dump(spy::Calls());
}

TEST(ClassFrame, MetaclassFirstThenClassCreatesEachOnce)
{
    WPTessikLibrary lib;
    spy::Start();
    SOMClass *meta = lib.MNewClass(1, 8);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(CountCalls("somConstructClass"), 1);
    SOMClass *cls = lib.NewClass(1, 8);
    ASSERT_NE(cls, nullptr);
    // The spy was not restarted, so the count is cumulative: one for the metaclass before, one
    // more for the class now.
    EXPECT_EQ(CountCalls("somConstructClass"), 2);
    EXPECT_EQ(cls->mtab->classObject, meta);
}

// Each failure of the object system, made by fault injection in a fresh process. The error hook
// returns, so the creation function goes on as far as it safely can.
struct ErrorCase {
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores.
    const char *name;
    const char *failing;
    // Number of calls to the failing function that still succeed before the failure strikes.
    int skip;
    std::vector<int> codes;
    bool metaclassCreated;
    bool classCreated;
};

// googletest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes.
void PrintTo(const ErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

class CreationFailure : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CreationFailure, IsReportedAndNothingMissingIsUsed)
{
    const ErrorCase &c = GetParam();
    // For somEnvironmentNew the library must start without an environment, so that the failing
    // call is made inside NewClass.
    bool environment = std::string(c.failing) != "somEnvironmentNew";
    WPTessikLibrary lib(environment);
    RuntimeOutput output;
    // Armed after the library is constructed, so that its setup cannot use up the failure.
    spy::FailNext(c.failing, 1, c.skip);
    spy::Start();
    SOMClass *cls = lib.NewClass(1, 8);
    EXPECT_EQ(RuntimeOutput::errors, c.codes);
    EXPECT_EQ(RuntimeOutput::text, "") << "only a refused version prints a message";
    EXPECT_EQ(lib.mclassData->classObject != nullptr, c.metaclassCreated);
    EXPECT_EQ(lib.classData->classObject != nullptr, c.classCreated);
    // Holds for failures too: where the class was not created, both sides are null.
    EXPECT_EQ(cls, lib.classData->classObject);
}

// The skip counts follow the lookup order WPProgram, M_WPProgram, M_WPTessik. With skip 2 the
// first two lookups succeed and the third fails, so the metaclass exists but WPTessik does not.
INSTANTIATE_TEST_SUITE_P(
    ClassFrame, CreationFailure,
    ::testing::Values(ErrorCase{"NoClassManager", "somEnvironmentNew", 0, {20149}, false, false},
                      ErrorCase{"NoParentClass", "somFindClass", 0, {20219}, false, false},
                      // The metaclass is found afterwards all the same: the class manager builds it
                      // from the registered module when asked for it by name.
                      ErrorCase{"NoParentMetaclass", "somFindClass", 1, {20219}, true, true},
                      ErrorCase{"NoMetaclass", "somFindClass", 2, {20229}, true, false}),
    [](const auto &info) { return info.param.name; });

} // namespace
} // namespace wpt
