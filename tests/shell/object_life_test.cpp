// The life of objects and classes as the shell leads it: every step an object method reached by
// offset resolution, so the test class's overrides run; stored values keyed by class-name string
// and key; setup strings; object memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "spy/spy.h"
#include "spy_expect.h"

namespace {

using testing::HasSubstr;
using wpt::Call;
using wpt::kAny;
using wpt::TestProgramClass;

// Takes desktop objects through creation, setup, saving, release and restoring, and checks both
// the results and the method calls made on the way. Create, Restore and Release come from the
// shared fixture; the spy records calls between Start and Stop, and the expected lists are
// compared with that record. Many tests release an object and restore it by its id, so that what
// they read comes from the object store and not from the first object's memory. The id therefore
// has to be taken before the release.
class ObjectLife : public wpt::ShellTest
{
};

TEST_F(ObjectLife, CreationRestoreAndReleaseRunTheClassMethodsInOrder)
{
    // Recording starts before Create, because somNew is the first call expected, and ends after
    // the second release.
    spy::Start();
    WPObject *obj = Create("Editor", "TITLE=Renamed");
    ASSERT_NE(obj, nullptr);
    // Creating the object already saved it once with flags 0. This change and the save after it
    // account for the second wpSaveLong, which carries 7 under the same key.
    wpt::SetTestFlags(obj, 0x7);
    ASSERT_TRUE(shell::SaveObject(obj));
    shell::ObjectId id = shell::IdOf(obj);
    Release(obj);
    WPObject *again = Restore(id);
    ASSERT_NE(again, nullptr);
    Release(again);
    spy::Stop();

    // The class is fetched after Stop, so this lookup adds nothing to the record. In the list a
    // wpSaveLong stands before its wpSaveState, and wpRestoreLong before wpRestoreState. Restoring
    // starts from an id alone, so the class is found by its name, WPTestProgram, before somNew
    // makes the object.
    SOMClass *cls = TestProgramClass();
    wpt::ExpectSequence(spy::Calls(),
                        {{"somNew", {cls}, obj},
                         {"wpInitData", {obj}},
                         {"wpSetup", {obj, "TITLE=Renamed"}, TRUE},
                         {"wpSaveLong", {obj, wpt::kTestClassKey, 1, 0}, TRUE},
                         {"wpSaveState", {obj}, TRUE},
                         {"wpSaveLong", {obj, wpt::kTestClassKey, 1, 7}, TRUE},
                         {"wpSaveState", {obj}, TRUE},
                         {"wpUnInitData", {obj}},
                         {"somFree", {obj}},
                         {"somFindClass", {kAny, "WPTestProgram"}, cls},
                         {"somNew", {cls}, again},
                         {"wpInitData", {again}},
                         {"wpRestoreLong", {again, wpt::kTestClassKey, 1}, TRUE},
                         {"wpRestoreState", {again, 0}, TRUE},
                         {"wpUnInitData", {again}},
                         {"somFree", {again}}},
                        "create, save, release, restore, release");
}

TEST_F(ObjectLife, AClassIsInitialisedOnceUntilItIsUninitialised)
{
    SOMClass *cls = TestProgramClass();
    // Initialised before recording starts, so the first UnInitClass has something to undo whatever
    // ran earlier.
    shell::InitClass(cls);
    spy::Start();
    EXPECT_TRUE(shell::UnInitClass(cls));
    EXPECT_FALSE(shell::UnInitClass(cls));
    // Two InitClass calls and a Create follow the uninitialisation, yet wpclsInitData may run just
    // once. The second InitClass still answers true: a class that is already initialised is a
    // success, whereas a second UnInitClass is not.
    EXPECT_TRUE(shell::InitClass(cls));
    EXPECT_TRUE(shell::InitClass(cls));
    EXPECT_NE(Create("Editor"), nullptr);
    spy::Stop();
    wpt::ExpectSequence(spy::Calls(), {{"wpclsUnInitData", {cls}}, {"wpclsInitData", {cls}}},
                        "one uninitialisation, one initialisation");

    EXPECT_FALSE(shell::InitClass(nullptr));
    EXPECT_FALSE(shell::InitClass(SOMClassClassData.classObject)) << "not a class of objects";
    EXPECT_FALSE(shell::InitClass(M_WPProgramClassData.classObject)) << "a metaclass";
}

TEST_F(ObjectLife, StoredValuesAreFoundOnlyUnderTheirClassNameStringAndKey)
{
    WPObject *obj = Create("Editor");
    ASSERT_NE(obj, nullptr);
    // Three values that share either the string or the key with another, so a lookup that ignored
    // one of the two would return the wrong number.
    ASSERT_TRUE(WPObject_wpSaveLong(obj, const_cast<PSZ>("Alpha"), 1, 0x11));
    ASSERT_TRUE(WPObject_wpSaveLong(obj, const_cast<PSZ>("Alpha"), 2, 0x22));
    ASSERT_TRUE(WPObject_wpSaveLong(obj, const_cast<PSZ>("Beta"), 1, 0x33));
    ASSERT_TRUE(shell::SaveObject(obj));
    shell::ObjectId id = shell::IdOf(obj);
    Release(obj);
    WPObject *again = Restore(id);
    ASSERT_NE(again, nullptr);

    // A value that is never saved: if it is still there after a failed restore, the call has left
    // the caller's variable alone.
    constexpr ULONG kUntouched = 0xEEEE;
    const struct {
        const char *name;
        const char *pszClass;
        ULONG key;
        BOOL found;
        ULONG value;
    } cases[] = {
        {"string and key as saved", "Alpha", 1, TRUE, 0x11},
        {"same string, other key", "Alpha", 2, TRUE, 0x22},
        {"other string, same key", "Beta", 1, TRUE, 0x33},
        {"a string never saved", "Gamma", 1, FALSE, kUntouched},
        {"a key never saved", "Alpha", 3, FALSE, kUntouched},
        {"the string in other case", "alpha", 1, FALSE, kUntouched},
        {"the class name instead of the string", "WPTestProgram", 1, FALSE, kUntouched},
    };
    for (const auto &c : cases) {
        ULONG value = kUntouched;
        EXPECT_EQ(WPObject_wpRestoreLong(again, const_cast<PSZ>(c.pszClass), c.key, &value),
                  c.found)
            << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST_F(ObjectLife, SetupStringsSetTheTitleAndTheProgram)
{
    // The title passed to Create is "Editor", so it stands wherever the setup string has no TITLE.
    // A trailing semicolon is accepted, and ICONFILE, which the test class does not handle,
    // neither fails the creation nor stops EXENAME after it.
    const struct {
        const char *name;
        const char *setup;
        const char *title, *program, *parameters, *startupDir;
    } cases[] = {
        {"no keys", "", "Editor", "", "", ""},
        {"title", "TITLE=Renamed;", "Renamed", "", "", ""},
        {"program keys", "EXENAME=/bin/ls;PARAMETERS=-l -a;STARTUPDIR=/tmp", "Editor", "/bin/ls",
         "-l -a", "/tmp"},
        {"keys of other classes are left alone", "ICONFILE=x.ico;EXENAME=/bin/ls", "Editor",
         "/bin/ls", "", ""},
    };
    for (const auto &c : cases) {
        WPObject *obj = Create("Editor", c.setup);
        ASSERT_NE(obj, nullptr) << c.name;
        shell::ObjectId id = shell::IdOf(obj);
        Release(obj);
        WPObject *again = Restore(id); // what the setup set was stored
        ASSERT_NE(again, nullptr) << c.name;
        char program[CCHMAXPATH], parameters[CCHMAXPATH], startupDir[CCHMAXPATH];
        // One length serves all three buffers, so they must all be at least CCHMAXPATH long.
        ASSERT_TRUE(SOM_Resolve(again, WPProgram, wpQueryProgram)(again, CCHMAXPATH, program,
                                                                  parameters, startupDir));
        EXPECT_STREQ(WPObject_wpQueryTitle(again), c.title) << c.name;
        EXPECT_STREQ(program, c.program) << c.name;
        EXPECT_STREQ(parameters, c.parameters) << c.name;
        EXPECT_STREQ(startupDir, c.startupDir) << c.name;
        Release(again);
    }

    // Counted after the good cases, whose objects remain stored although they were released; the
    // refused ones must leave this number as it is.
    std::size_t stored = shell::ListObjects().size();
    // A key without "=", a value without a key, and a string that begins with a good TITLE but
    // ends in a bare key: one bad part refuses the whole object. CreateObject is called directly
    // here to get at the error text.
    for (const char *bad : {"EXENAME", "=value", "TITLE=x;;PARAMETERS"}) {
        std::string error;
        EXPECT_EQ(shell::CreateObject(TestProgramClass(), "Editor", bad, "Desktop", &error),
                  nullptr)
            << bad;
        EXPECT_THAT(error, HasSubstr("setup string refused")) << bad;
    }
    EXPECT_EQ(shell::ListObjects().size(), stored) << "refused objects are not stored";
}

TEST_F(ObjectLife, BadArgumentsAreRefusedWithAReason)
{
    SOMClass *cls = TestProgramClass();
    const struct {
        const char *name;
        SOMClass *cls;
        const char *title, *folder;
    } cases[] = {
        {"no class", nullptr, "T", "F"},
        {"a class of no desktop objects", SOMClassMgrClassData.classObject, "T", "F"},
        {"no title", cls, nullptr, "F"},
        {"an empty title", cls, "", "F"},
        {"no folder", cls, "T", nullptr},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_EQ(shell::CreateObject(c.cls, c.title, "", c.folder, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }

    // The address of an int passed off as an object. It is not null, so a null check alone would
    // let it through, and reading it as a WPObject would run past the int. SaveObject and
    // ReleaseObject answer false, and IdOf answers 0.
    int notAnObject = 0;
    auto *stranger = reinterpret_cast<WPObject *>(&notAnObject);
    EXPECT_FALSE(shell::SaveObject(nullptr));
    EXPECT_FALSE(shell::SaveObject(stranger));
    EXPECT_FALSE(shell::ReleaseObject(stranger));
    EXPECT_EQ(shell::IdOf(stranger), 0);

    // Left to the end, since creating and restoring fail from here on. The class, title and folder
    // are good ones, so the missing store is the one reason left for the refusal.
    shell::SetObjectStore(nullptr);
    std::string error;
    EXPECT_EQ(shell::CreateObject(cls, "T", "", "F", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("no object store"));
    EXPECT_EQ(shell::RestoreObject(1, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("no object store"));
}

TEST_F(ObjectLife, ObjectMemoryIsCountedUntilItIsGivenBack)
{
    WPObject *obj = Create("Editor");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 0u);

    // Starts at 1 so that the 0 expected below proves the call wrote it. The second allocation
    // passes null instead, which is allowed when the caller wants no code.
    ULONG rc = 1;
    PBYTE first = WPObject_wpAllocMem(obj, 16, &rc);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rc, 0u);
    PBYTE second = WPObject_wpAllocMem(obj, 300, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 2u);

    // Neither the forced failure nor the request for 0 bytes may add to the count, which stays at
    // 2.
    spy::FailNext("wpAllocMem", 1);
    EXPECT_EQ(WPObject_wpAllocMem(obj, 16, &rc), nullptr);
    EXPECT_NE(rc, 0u);
    EXPECT_EQ(WPObject_wpAllocMem(obj, 0, nullptr), nullptr);
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 2u);

    EXPECT_TRUE(WPObject_wpFreeMem(obj, first));
    EXPECT_FALSE(WPObject_wpFreeMem(obj, first)) << "given back twice";
    // Memory on the stack that the object never handed out: it is refused like the block already
    // given back, so the count drops just once, from 2 to 1.
    BYTE notFromTheObject[4];
    EXPECT_FALSE(WPObject_wpFreeMem(obj, notFromTheObject));
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 1u);
    // The block still held goes with the object when it is released.
}

} // namespace
