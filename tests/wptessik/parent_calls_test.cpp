// The overrides and their parents: each override reaches its own parent method, once, after its
// own work, and hands back what the parent answered.
#include <functional>

#include <gtest/gtest.h>

#include "spy/spy.h"
#include "spy_expect.h"
#include "wptessik_library.h"

namespace wpt {
namespace {

// The overrides' table reaches the object and the class through the fixture.
class ParentCalls : public ::testing::Test {
  public:
    void SetUp() override
    {
        cls = lib.CreateClass();
        ASSERT_NE(cls, nullptr);
        obj = lib.NewObject();
    }
    void TearDown() override
    {
        spy::Stop();
        spy::ClearFaults();
        if (obj)
            lib.FreeObject(obj);
    }

    WPTessikLibrary lib;
    SOMClass *cls = nullptr;
    WPTessik *obj = nullptr;
};

// Calls an override; the object or class it was called on.
using Caller = std::function<SOMObject *(ParentCalls &)>;

// One override, called as the shell calls it: what it resolves in the parent's table, the
// parent's own record that shows the parent ran, and the class's own work that comes first.
struct Override {
    const char *name;
    bool classMethod;
    somMToken parentToken;
    std::vector<Call> ownWorkFirst;
    Caller call;
};

// Of everything recorded, the library's resolutions in its parent table and the records named
// in `kept`, in order.
std::vector<spy::Call> ParentTraffic(const std::vector<spy::Call> &calls, somMethodTab *parentMtab,
                                     const std::vector<std::string> &kept)
{
    std::vector<spy::Call> traffic;
    for (const spy::Call &call : calls) {
        bool ownParentTable =
            call.name == "somParentResolve" &&
            std::get<std::uint64_t>(call.args[0]) == reinterpret_cast<std::uint64_t>(parentMtab);
        bool keptName = std::find(kept.begin(), kept.end(), call.name) != kept.end();
        if (ownParentTable || keptName)
            traffic.push_back(call);
    }
    return traffic;
}

// An override called on the fixture's object, or on its class.
Caller OnObject(std::function<void(WPTessik *)> call)
{
    return [call](ParentCalls &t) -> SOMObject * {
        call(t.obj);
        return t.obj;
    };
}
Caller OnClass(std::function<void(SOMClass *)> call)
{
    return [call](ParentCalls &t) -> SOMObject * {
        call(t.cls);
        return t.cls;
    };
}

TEST_F(ParentCalls, EachOverrideReachesItsOwnParentMethodAfterItsOwnWork)
{
    // The class title under which the flags are kept.
    const char *title = "Tessik";
    const Override overrides[] = {
        {"wpInitData",
         false,
         WPObjectClassData.wpInitData,
         {},
         [](ParentCalls &t) -> SOMObject * {
             WPTessik *fresh = SOMClass_somNew(t.cls);
             WPObject_wpInitData(fresh);
             spy::Stop();
             WPObject_wpUnInitData(fresh);
             SOMObject_somFree(fresh);
             return fresh;
         }},
        {"wpSaveState",
         false,
         WPObjectClassData.wpSaveState,
         {{"wpSaveLong", {kAny, title, 1}, TRUE}},
         OnObject([](WPTessik *o) { WPObject_wpSaveState(o); })},
        {"wpRestoreState",
         false,
         WPObjectClassData.wpRestoreState,
         {{"wpRestoreLong", {kAny, title, 1}}},
         OnObject([](WPTessik *o) { WPObject_wpRestoreState(o, 0); })},
        {"wpSetup", false, WPObjectClassData.wpSetup, {}, OnObject([](WPTessik *o) {
             char setup[] = "TITLE=Editor;";
             WPObject_wpSetup(o, setup);
         })},
        {"wpclsInitData", true, M_WPObjectClassData.wpclsInitData, {}, OnClass([](SOMClass *c) {
             M_WPObject_wpclsInitData(c);
         })},
        {"wpclsUnInitData", true, M_WPObjectClassData.wpclsUnInitData, {}, OnClass([](SOMClass *c) {
             M_WPObject_wpclsUnInitData(c);
         })},
        // Last: the object's life ends here.
        {"wpUnInitData",
         false,
         WPObjectClassData.wpUnInitData,
         {},
         [](ParentCalls &t) -> SOMObject * {
             WPTessik *ended = t.obj;
             WPObject_wpUnInitData(ended);
             spy::Stop();
             SOMObject_somFree(ended);
             t.obj = nullptr;
             return ended;
         }},
    };
    // Every method an override could reach in its parent by mistake records itself by name.
    const std::vector<std::string> parentRecords = {
        "wpInitData", "wpUnInitData",  "wpSaveState",    "wpRestoreState",
        "wpSetup",    "wpclsInitData", "wpclsUnInitData"};
    for (const Override &o : overrides) {
        std::vector<std::string> kept = parentRecords;
        for (const Call &own : o.ownWorkFirst)
            kept.push_back(own.name);
        somMethodTab *parentMtab =
            o.classMethod ? lib.mcclassData->parentMtab : lib.cclassData->parentMtab;

        spy::Start();
        SOMObject *self = o.call(*this);
        spy::Stop();

        std::vector<Call> expected = o.ownWorkFirst;
        expected.push_back({"somParentResolve", {parentMtab, o.parentToken}});
        expected.push_back({o.name, {self}});
        ExpectSequence(ParentTraffic(spy::Calls(), parentMtab, kept), expected, o.name);
    }
}

TEST_F(ParentCalls, AParentThatFailsToSaveOrRestoreMakesTheOverrideFail)
{
    const struct {
        const char *op;
        std::function<BOOL(WPTessik *)> call;
    } cases[] = {
        {"wpSaveState", [](WPTessik *o) { return WPObject_wpSaveState(o); }},
        {"wpRestoreState", [](WPTessik *o) { return WPObject_wpRestoreState(o, 0); }},
    };
    for (const auto &c : cases) {
        spy::FailNext(c.op, 1);
        EXPECT_FALSE(c.call(obj)) << c.op << ": the parent's failure is the result";
        EXPECT_TRUE(c.call(obj)) << c.op << ": and its success";
    }
}

} // namespace
} // namespace wpt
