// The class services: the library's module handle and the class title.
#include <string>

#include <gtest/gtest.h>

#include "modules/dos.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "win/win.h"
#include "wptessik_library.h"

namespace wpt {
namespace {

// Checks where the class title and the module handle come from and how long they last. SetUp
// creates the class but does not initialise it, so a test can arm a failure or swap a parent
// method before it calls wpclsInitData. Title() then asks the class as a client would, while
// ParentTitle() calls the inherited method on the same class object for comparison.
class ClassTitle : public ::testing::Test {
  protected:
    void SetUp() override
    {
        cls = lib.NewClass(1, 8);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with a
        // null class.
        ASSERT_NE(cls, nullptr);
    }
    PSZ Title() const { return M_WPObject_wpclsQueryTitle(cls); }
    HMODULE ModuleHandle() const
    {
        return lib.ClassMethod<somTD_M_WPTessik_clsQueryModuleHandle>(
            lib.mclassData->clsQueryModuleHandle)(cls);
    }
    // The title WPTessik's parent class gives, through the parent's method table.
    PSZ ParentTitle() const
    {
        return reinterpret_cast<somTD_M_WPObject_wpclsQueryTitle>(somParentResolve(
            lib.mcclassData->parentMtab, M_WPObjectClassData.wpclsQueryTitle))(cls);
    }

    WPTessikLibrary lib;
    SOMClass *cls = nullptr;
};

TEST_F(ClassTitle, IsTheStringResourceOnceTheClassIsInitialised)
{
    EXPECT_STREQ(Title(), "Program") << "before initialisation, the parent's title";
    spy::Start();
    M_WPObject_wpclsInitData(cls);
    // The 6 that WinLoadString returns is the length of "Tessik".
    ExpectSequence(spy::Calls(),
                   {{"wpclsInitData", {cls}},
                    {"somLocateClassFile", {kAny, "WPTessik", 1, 8}, kAny},
                    {"DosQueryModuleHandle", {WPTessikLibrary::ModulePath().c_str()}, NO_ERROR},
                    {"WinQueryAnchorBlock", {HWND_DESKTOP}},
                    {"WinLoadString", {kAny, lib.hmod, 100, 260}, 6}},
                   "parent, module handle, title");
    EXPECT_TRUE(CallsNamed(spy::Calls(), "wpclsQueryTitle").empty()) << "the title was loaded";
    PSZ title = Title();
    EXPECT_STREQ(title, "Tessik");
    // Compares addresses, not text: repeated queries must return the same buffer.
    EXPECT_EQ(Title(), title) << "the class's own buffer, every time";
    M_WPObject_wpclsUnInitData(cls);
    EXPECT_EQ(Title(), title) << "uninitialising keeps the title";
    EXPECT_STREQ(title, "Tessik");
}

TEST_F(ClassTitle, IsACopyOfTheParentsWhenTheStringCannotBeLoaded)
{
    spy::FailNext("WinLoadString", 1);
    spy::Start();
    M_WPObject_wpclsInitData(cls);
    ExpectSequence(spy::Calls(), {{"WinLoadString", {kAny, lib.hmod, 100}, 0}, {"wpclsQueryTitle"}},
                   "the parent's title after a failed load");
    EXPECT_STREQ(Title(), "Program");
    EXPECT_NE(Title(), ParentTitle()) << "a copy, not the parent's own text";
}

// A parent whose title does not fit the class's 260-byte buffer: its entry in the parent's
// method table answers a long title for as long as the test runs.
PSZ LongParentTitle(M_WPObject *)
{
    // Static, so the text outlives the call that returns its address.
    static std::string title(300, 'T');
    return title.data();
}

TEST_F(ClassTitle, ALongParentTitleIsCutToTheBuffer)
{
    // Tokens count from 1 and the table from 0, so token 5 is entries[4]. The reference makes the
    // assignment below change the live table.
    somMethodPtr &entry =
        lib.mcclassData->parentMtab->entries[M_WPObjectClassData.wpclsQueryTitle - 1];
    somMethodPtr parentTitle = entry;
    entry = reinterpret_cast<somMethodPtr>(LongParentTitle);
    spy::FailNext("WinLoadString", 1);
    M_WPObject_wpclsInitData(cls);
    // Restored before the title is read, so the long text can only come from the class's own
    // buffer: 259 characters and the terminator fill its 260 bytes.
    entry = parentTitle;
    EXPECT_EQ(std::string(Title()), std::string(259, 'T'));
}

TEST_F(ClassTitle, ModuleHandleIsLookedUpAgainAfterAFailureAndKeptAfterSuccess)
{
    spy::FailNext("somLocateClassFile", 1);
    // Starting the spy clears the recorded calls but leaves the armed failure in place.
    spy::Start();
    EXPECT_EQ(ModuleHandle(), 0u);
    EXPECT_EQ(ModuleHandle(), lib.hmod);
    EXPECT_EQ(ModuleHandle(), lib.hmod);
    // The first query fails at this call, the second repeats it and stores the handle, and the
    // third makes no lookup. That gives two calls here and one to DosQueryModuleHandle.
    EXPECT_EQ(CallsNamed(spy::Calls(), "somLocateClassFile").size(), 2u) << Dump(spy::Calls());
    EXPECT_EQ(CallsNamed(spy::Calls(), "DosQueryModuleHandle").size(), 1u)
        << "no file name, no module lookup";

    // Armed as a trap: another lookup would hit the failure and not return the handle.
    spy::FailNext("DosQueryModuleHandle", 1);
    EXPECT_EQ(ModuleHandle(), lib.hmod) << "a handle once found is never looked up again";
}

} // namespace
} // namespace wpt
