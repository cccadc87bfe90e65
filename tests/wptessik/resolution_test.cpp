// How the class's methods are reached: offset resolution, the apply and redispatch stubs, the
// instance data looked up first, and the entry trace every method writes.
#include <cstdarg>
#include <functional>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "som/som_host.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "win/win.h"
#include "wptessik_library.h"

namespace wpt {
namespace {

// Checks how calls travel from a caller to the class's methods and what those methods do on entry.
// SetUp creates the class and one object; the tests then call methods by offset, through the
// parent's table or through the generated stubs, and compare the calls recorded by the spy with
// the expected order. One table of callable methods drives both trace tests. SOM_TraceLevel is
// global state, so those tests set it back to zero when they are done.
class Resolution : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The class must exist before an object can be made from it, and a failed creation ends
        // SetUp before NewObject runs.
        ASSERT_NE(lib.CreateClass(), nullptr);
        obj = lib.NewObject();
    }
    void TearDown() override { lib.FreeObject(obj); }

    ULONG Query() const
    {
        // Looks the method up anew on each call and keeps no pointer, which is what lets a test
        // count one resolution per call.
        return lib.Method<somTD_WPTessik_QueryFolderClose>(obj,
                                                           lib.classData->QueryFolderClose)(obj);
    }
    void Set(ULONG flags) const
    {
        lib.Method<somTD_WPTessik_SetFolderClose>(obj, lib.classData->SetFolderClose)(obj, flags);
    }

    WPTessikLibrary lib;
    WPTessik *obj = nullptr;
};

TEST_F(Resolution, FlagsStartAtZeroAndKeepAllBits)
{
    EXPECT_EQ(Query(), 0u);
    // 0x105 has bits 0, 2 and 8 set, so a store that kept only the two lowest bits would read back
    // 0x1.
    Set(0x105);
    EXPECT_EQ(Query(), 0x105u);
}

TEST_F(Resolution, QueryFolderCloseResolvesThroughTheRecordAtEveryCall)
{
    spy::Start();
    Query();
    Query();
    // The first two entries are the caller's side, the class check and the offset lookup; the
    // third is the method fetching its own instance data. Two calls must give this triple twice,
    // so a cached method pointer would fail the test.
    const Call resolve[] = {
        {"somTestCls", {obj, lib.classData->classObject}},
        {"somResolve", {obj, lib.classData->QueryFolderClose}},
        {"somDataResolve", {obj, lib.cclassData->instanceDataToken}},
    };
    ExpectSequence(spy::Calls(),
                   {resolve[0], resolve[1], resolve[2], resolve[0], resolve[1], resolve[2]},
                   "two calls, two resolutions");
}

TEST_F(Resolution, OverrideReachesTheInheritedMethodThroughTheParentTable)
{
    spy::Start();
    char setup[] = "TITLE=Editor;";
    EXPECT_TRUE(WPObject_wpSetup(obj, setup)) << "the parent's result";
    // The first two resolutions are the library's; the parent class resolves its own after them.
    std::vector<spy::Call> resolutions;
    for (const auto &c : spy::Calls())
        if (c.name == "somDataResolve" || c.name == "somParentResolve")
            resolutions.push_back(c);
    // Stops the test before the two indexed reads below if fewer resolutions were recorded.
    ASSERT_GE(resolutions.size(), 2u);
    ExpectSequence({resolutions[0], resolutions[1]},
                   {{"somDataResolve", {obj, lib.cclassData->instanceDataToken}},
                    {"somParentResolve", {lib.cclassData->parentMtab, WPObjectClassData.wpSetup}}},
                   "wpSetup: instance data, then the parent's method");
    // The parent must run exactly once: an override that called it twice could still pass the
    // check of the first two resolutions.
    EXPECT_EQ(CallsNamed(spy::Calls(), "wpSetup").size(), 1u);
}

// Calls an apply stub with its further arguments in an argument list.
template <typename Stub> auto Apply(Stub stub, SOMObject *obj, ...)
{
    va_list ap;
    // Argument reading starts after obj, the last named parameter, so the list holds just the
    // method's further arguments.
    va_start(ap, obj);
    somString name = const_cast<char *>("-");
    // The branch is chosen at compile time by the stub's type. A void stub has no result to hand
    // on, so that instantiation returns a plain 0u; the discarded branch takes no part in deducing
    // the return type.
    if constexpr (std::is_same_v<Stub, somApplyStubV>) {
        stub(obj, &name, &name, ap);
        va_end(ap);
        return 0u;
    } else {
        ULONG result = stub(obj, &name, &name, ap);
        // The list is ended only after the stub has read its arguments from it, and each branch
        // ends it before returning.
        va_end(ap);
        return result;
    }
}

TEST_F(Resolution, StubsGiveTheMethodsResultsAndRedispatchAsksForTheDescriptorEachTime)
{
    somMethodPtr redispatch = nullptr, apply = nullptr;
    ASSERT_TRUE(
        som::FindMethodStubs(lib.classData->classObject, "SetFolderClose", &redispatch, &apply));
    // Variadic arguments are not converted to a parameter type, so the flags are written as ULONG
    // to match the method's argument; a bare 0x3 would travel as int.
    Apply(reinterpret_cast<somApplyStubV>(apply), obj, ULONG{0x3});
    EXPECT_EQ(Query(), 0x3u);
    spy::Start();
    // Two calls with different values: 0x2 then 0x1 leaves 0x1, which shows that both the change
    // from 0x3 and the later call took effect.
    reinterpret_cast<somTD_WPTessik_SetFolderClose>(redispatch)(obj, 0x2);
    reinterpret_cast<somTD_WPTessik_SetFolderClose>(redispatch)(obj, 0x1);
    EXPECT_EQ(Query(), 0x1u);
    // Two redispatched calls must ask for the descriptor twice, so a stub that remembered it after
    // the first call would give a count of 1.
    EXPECT_EQ(CallsNamed(spy::Calls(), "somGetMethodDescriptor").size(), 2u);
    ExpectSequence(
        spy::Calls(),
        {{"somGetMethodDescriptor", {lib.classData->classObject, "SetFolderClose"}, kAny},
         {"somDispatchV", {obj, "SetFolderClose", "----"}},
         {"somGetMethodDescriptor", {lib.classData->classObject, "SetFolderClose"}, kAny},
         {"somDispatchV", {obj, "SetFolderClose", "----"}}},
        "redispatch");

    ASSERT_TRUE(
        som::FindMethodStubs(lib.classData->classObject, "QueryFolderClose", &redispatch, &apply));
    // Both results are the 0x1 left by the last redispatched SetFolderClose above, so this step
    // depends on that order.
    EXPECT_EQ(Apply(reinterpret_cast<somApplyStubL>(apply), obj), 0x1u);
    EXPECT_EQ(reinterpret_cast<somTD_WPTessik_QueryFolderClose>(redispatch)(obj), 0x1u);

    ASSERT_TRUE(som::FindMethodStubs(lib.classData->classObject, "FindScancodeFromKey", &redispatch,
                                     &apply));
    char name[] = "F10";
    EXPECT_EQ(Apply(reinterpret_cast<somApplyStubL>(apply), obj, name), 0x29u);
    EXPECT_EQ(reinterpret_cast<somTD_WPTessik_FindScancodeFromKey>(redispatch)(obj, name), 0x29u);

    ASSERT_TRUE(som::FindMethodStubs(lib.classData->classObject, "FindKeyFromScancode", &redispatch,
                                     &apply));
    char buffer[260] = "";
    Apply(reinterpret_cast<somApplyStubV>(apply), obj, ULONG{0x2B}, buffer);
    EXPECT_STREQ(buffer, "F12");
    // Writes into the buffer that still holds "F12", so the new text can only come from this call.
    reinterpret_cast<somTD_WPTessik_FindKeyFromScancode>(redispatch)(obj, 0x09, buffer);
    EXPECT_STREQ(buffer, "Shift keys");

    // A class method's stubs are looked up on the metaclass object, while the stubs themselves are
    // called on the class object, which is the receiver.
    ASSERT_TRUE(som::FindMethodStubs(lib.mclassData->classObject, "clsQueryModuleHandle",
                                     &redispatch, &apply));
    EXPECT_EQ(reinterpret_cast<somTD_M_WPTessik_clsQueryModuleHandle>(redispatch)(
                  lib.classData->classObject),
              lib.hmod);
    EXPECT_EQ(Apply(reinterpret_cast<somApplyStubL>(apply), lib.classData->classObject), lib.hmod);
}

TEST_F(Resolution, EachStubOfAPageMethodInsertsThatMethodsPage)
{
    using AddPage = ULONG (*)(WPTessik *, HWND);
    const struct {
        const char *method;
        const char *status; // the status line only that method's page has
    } pages[] = {{"AddFolderOptionPage", "Folder - Page 1 of 2 "},
                 {"AddFolderKeyPage", "Folder - Page 2 of 2 "}};
    const HWND notebook = 0; // no notebook: the page is refused, its status line still set
    for (const auto &page : pages) {
        somMethodPtr redispatch = nullptr, apply = nullptr;
        ASSERT_TRUE(
            som::FindMethodStubs(lib.classData->classObject, page.method, &redispatch, &apply));
        // The insertion record looks the same for both pages, so the status text is what tells
        // which method a stub reached. The page id is left open with kAny.
        const Call inserted[] = {
            {"wpInsertSettingsPage", {obj, notebook}},
            {"WinSendMsg", {notebook, BKM_SETSTATUSLINETEXT, kAny, page.status}},
        };
        // Each stub is recorded between its own Start and Stop, so each has to produce both calls
        // by itself.
        spy::Start();
        Apply(reinterpret_cast<somApplyStubL>(apply), obj, notebook);
        spy::Stop();
        ExpectSequence(spy::Calls(), {inserted[0], inserted[1]},
                       std::string(page.method) + " through its apply stub");
        spy::Start();
        reinterpret_cast<AddPage>(redispatch)(obj, notebook);
        spy::Stop();
        ExpectSequence(spy::Calls(), {inserted[0], inserted[1]},
                       std::string(page.method) + " through its redispatch stub");
    }
}

// Each of the seventeen methods, called once; what it does beyond its trace does not matter here.
struct TracedMethod {
    // Has to be spelled as in the trace line. It also decides whether the last test expects an
    // instance data lookup: yes for "WPTessik", no for "M_WPTessik".
    const char *className;
    // Goes into a regular expression unescaped and into plain text searches, so it must be exactly
    // the traced name, with no special characters.
    const char *function;
    std::function<void(const WPTessikLibrary &, WPTessik *)> call;
};

std::vector<TracedMethod> SeventeenMethods()
{
    using L = const WPTessikLibrary &;
    // The lambdas below capture this one by value because they are called after the function has
    // returned and its locals are gone.
    auto cls = [](L lib) { return lib.classData->classObject; };
    return {
        {"WPTessik", "wptessik_QueryFolderClose",
         [](L lib, WPTessik *o) {
             lib.Method<somTD_WPTessik_QueryFolderClose>(o, lib.classData->QueryFolderClose)(o);
         }},
        {"WPTessik", "wptessik_SetFolderClose",
         [](L lib, WPTessik *o) {
             lib.Method<somTD_WPTessik_SetFolderClose>(o, lib.classData->SetFolderClose)(o, 1);
         }},
        {"WPTessik", "wptessik_AddFolderOptionPage",
         [](L lib, WPTessik *o) {
             lib.Method<somTD_WPTessik_AddFolderOptionPage>(o, lib.classData->AddFolderOptionPage)(
                 o, 0);
         }},
        {"WPTessik", "wptessik_AddFolderKeyPage",
         [](L lib, WPTessik *o) {
             lib.Method<somTD_WPTessik_AddFolderKeyPage>(o, lib.classData->AddFolderKeyPage)(o, 0);
         }},
        {"WPTessik", "wptessik_FindKeyFromScancode",
         [](L lib, WPTessik *o) {
             char buffer[260];
             lib.Method<somTD_WPTessik_FindKeyFromScancode>(o, lib.classData->FindKeyFromScancode)(
                 o, 0, buffer);
         }},
        {"WPTessik", "wptessik_FindScancodeFromKey",
         [](L lib, WPTessik *o) {
             char key[] = "F1";
             lib.Method<somTD_WPTessik_FindScancodeFromKey>(o, lib.classData->FindScancodeFromKey)(
                 o, key);
         }},
        // An object's life begins and ends once: these two work on an object of their own.
        {"WPTessik", "wptessik_wpInitData",
         [cls](L lib, WPTessik *) {
             // Life cycle steps are made by hand here, so wpInitData is the first traced method to
             // run and its line leads the output.
             WPTessik *o = SOMClass_somNew(cls(lib));
             WPObject_wpInitData(o);
             WPObject_wpUnInitData(o);
             SOMObject_somFree(o);
         }},
        {"WPTessik", "wptessik_wpUnInitData",
         [](L lib, WPTessik *) {
             // The level in force is saved, set to zero while NewObject initialises the object,
             // and restored before wpUnInitData. Otherwise the line from wpInitData would come
             // first and break the check that a method's own line leads.
             LONG level = SOM_TraceLevel; // only the end of this object's life is traced
             SOM_TraceLevel = 0;
             WPTessik *o = lib.NewObject();
             SOM_TraceLevel = level;
             WPObject_wpUnInitData(o);
             SOMObject_somFree(o);
         }},
        {"WPTessik", "wptessik_wpSaveState", [](L, WPTessik *o) { WPObject_wpSaveState(o); }},
        {"WPTessik", "wptessik_wpRestoreState",
         [](L, WPTessik *o) { WPObject_wpRestoreState(o, 0); }},
        {"WPTessik", "wptessik_wpAddSettingsPages",
         [](L, WPTessik *o) { WPObject_wpAddSettingsPages(o, 0); }},
        {"WPTessik", "wptessik_wpOpen",
         [](L, WPTessik *o) { WPObject_wpOpen(o, 0, OPEN_HELP, 0); }},
        {"WPTessik", "wptessik_wpSetup",
         [](L, WPTessik *o) {
             char setup[] = "";
             WPObject_wpSetup(o, setup);
         }},
        {"M_WPTessik", "wptessikM_clsQueryModuleHandle",
         [cls](L lib, WPTessik *) {
             lib.ClassMethod<somTD_M_WPTessik_clsQueryModuleHandle>(
                 lib.mclassData->clsQueryModuleHandle)(cls(lib));
         }},
        {"M_WPTessik", "wptessikM_wpclsInitData",
         [cls](L lib, WPTessik *) { M_WPObject_wpclsInitData(cls(lib)); }},
        {"M_WPTessik", "wptessikM_wpclsUnInitData",
         [cls](L lib, WPTessik *) { M_WPObject_wpclsUnInitData(cls(lib)); }},
        {"M_WPTessik", "wptessikM_wpclsQueryTitle",
         [cls](L lib, WPTessik *) { M_WPObject_wpclsQueryTitle(cls(lib)); }},
    };
}

TEST_F(Resolution, EveryMethodTracesItsEntryOnlyAboveLevelZero)
{
    RuntimeOutput output;
    for (const auto &method : SeventeenMethods()) {
        // Covers both sides of the boundary: -1 and 0 must print nothing, 1 and 2 must print the
        // line exactly once, so a higher level does not repeat it.
        for (LONG level : {-1, 0, 1, 2}) {
            SOM_TraceLevel = level;
            // Cleared for each method and level, so the text checked below belongs to one call
            // only.
            RuntimeOutput::text.clear();
            method.call(lib, obj);
            // Switched off before the checks, and so also for the freeing of the object in
            // TearDown.
            SOM_TraceLevel = 0;
            if (level <= 0) {
                EXPECT_EQ(RuntimeOutput::text, "") << method.function << " at level " << level;
                continue;
            }
            // The method's own line comes first; methods it calls may add theirs after it.
            std::regex own(std::string("^\\\"wptessik\\.cpp\\\": [0-9]+:\\tIn ") +
                           method.className + ":" + method.function + " \\n");
            // The match must begin at the first character, so a line from a nested method cannot
            // stand in for the method's own. For wpSetup the text has to start like
            // "wptessik.cpp": 120:, a tab, then In WPTessik:wptessik_wpSetup, a space and a
            // newline; the number may be any.
            EXPECT_TRUE(
                std::regex_search(RuntimeOutput::text, own, std::regex_constants::match_continuous))
                << method.function << " printed:\n"
                << RuntimeOutput::text;
            std::string once = std::string(":") + method.function + " \n";
            std::size_t first = RuntimeOutput::text.find(once);
            // Searches again from just past the first hit, so any find is a second trace. If there
            // was no first hit, npos + 1 wraps to 0 and the search finds nothing again; the regex
            // check above reports that case.
            EXPECT_EQ(RuntimeOutput::text.find(once, first + 1), std::string::npos)
                << method.function;
        }
    }
    EXPECT_TRUE(RuntimeOutput::errors.empty());
}

TEST_F(Resolution, InstanceMethodsFindTheirDataBeforeTheTraceAndClassMethodsHaveNone)
{
    // Tracing has to be on, since the somPrintf record is the mark against which the data lookup
    // is placed.
    SOM_TraceLevel = 1;
    RuntimeOutput output;
    for (const auto &method : SeventeenMethods()) {
        spy::Start();
        method.call(lib, obj);
        spy::Stop();
        auto calls = spy::Calls();
        // Matches the method's own trace by name, with the colon before and the space after it, so
        // that neither a nested method's line nor a longer name is taken for it.
        auto trace = std::find_if(calls.begin(), calls.end(), [&](const spy::Call &c) {
            return c.name == "somPrintf" &&
                   std::get<std::string>(c.args[0]).find(std::string(":") + method.function +
                                                         " ") != std::string::npos;
        });
        ASSERT_NE(trace, calls.end()) << method.function;
        // Only the call directly before the trace counts. The test for begin comes first because
        // stepping back from the first record would be invalid.
        bool dataFirst = trace != calls.begin() && (trace - 1)->name == "somDataResolve";
        // Compares two yes-or-no answers, so it fails both when an instance method lacks the
        // lookup and when a class method has one just before its trace.
        EXPECT_EQ(dataFirst, std::string(method.className) == "WPTessik") << method.function;
    }
    SOM_TraceLevel = 0;
}

} // namespace
} // namespace wpt
