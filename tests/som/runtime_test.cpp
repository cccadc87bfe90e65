// The object runtime, driven the way a class library drives it: a class "Shape" with instance
// data and two methods, and a subclass "Square" that overrides one of them.
#include <cstdarg>
#include <string>

#include <gtest/gtest.h>

#include "som/som.h"
#include "spy/spy.h"

namespace {

// SOM_Resolve and SOM_ParentResolve paste the class and method names into ShapeClassData.Area and
// somTD_Shape_Area, so these names have to stay in step with the typedefs below.
struct ShapeClassDataStructure {
    SOMClass *classObject;
    somMToken Area;
    somMToken SetSide;
};
struct ShapeCClassDataStructure {
    somMethodTab *parentMtab;
    somDToken instanceDataToken;
};
ShapeClassDataStructure ShapeClassData;
ShapeCClassDataStructure ShapeCClassData;
ShapeCClassDataStructure SquareCClassData;
SOMClass *SquareClass;

typedef ULONG (*somTD_Shape_Area)(SOMObject *);
typedef void (*somTD_Shape_SetSide)(SOMObject *, ULONG);

// An identifier is the address of a string pointer. These are made by hand instead of by
// somIdFromString, so the tests also cover constant identifiers.
char nameArea[] = "Area", nameSetSide[] = "SetSide", nameDesc[] = "----";
somString strArea = nameArea, strSetSide = nameSetSide, strDesc = nameDesc;
somId idArea = &strArea, idSetSide = &strSetSide, idDesc = &strDesc;

ULONG *Side(SOMObject *self)
{
    return (ULONG *)somDataResolve(self, ShapeCClassData.instanceDataToken);
}
// Together with Square_Area this makes the result show which methods ran: side 3 gives 6 from
// Shape alone, and 6 * 100 + 9 = 609 from Square with its parent.
ULONG Shape_Area(SOMObject *self)
{
    return 2 * *Side(self);
}
void Shape_SetSide(SOMObject *self, ULONG side)
{
    *Side(self) = side;
}
ULONG Square_Area(SOMObject *self)
{
    // Looks up Area in the parent's table. Resolving it through the object would find Square_Area
    // again and recurse without end.
    ULONG parent = SOM_ParentResolve(Shape, SquareCClassData.parentMtab, Area)(self);
    return parent * 100 + *Side(self) * *Side(self);
}

// The apply stubs serve generic dispatch: they unpack the arguments from the va_list and then
// resolve the method through the object's own table, so that an override is still reached.
ULONG Apply_Area(SOMObject *self, somId, somId, va_list)
{
    return SOM_Resolve(self, Shape, Area)(self);
}
void Apply_SetSide(SOMObject *self, somId, somId, va_list ap)
{
    ULONG side = va_arg(ap, ULONG);
    SOM_Resolve(self, Shape, SetSide)(self, side);
}

// Checks that cls is a class object, then takes the method from the table of its metaclass. T is
// cast unchecked and has to be the type that belongs to the token.
template <typename T> T ClassOp(SOMClass *cls, somMToken token)
{
    return (T)somResolve(somTestCls(cls, SOMClassClassData.classObject, __FILE__, __LINE__), token);
}

// Makes a class in the order the runtime needs: create it from its metaclass, initialise it with
// parent and data size, add or override methods, and only then declare it ready. The data token
// and the parent table are kept in cdata for the methods to use, so cdata has to live as long as
// the objects do.
SOMClass *Build(SOMClass *metaclass, const char *name, SOMClass *parent, LONG dataSize, LONG major,
                LONG minor, void (*addMethods)(SOMClass *), ShapeCClassDataStructure *cdata)
{
    SOMClass *cls = ClassOp<somTD_SOMClass_somNew>(metaclass, SOMClassClassData.somNew)(metaclass);
    ClassOp<somTD_SOMClass_somInitClass>(cls, SOMClassClassData.somInitClass)(
        cls, name, parent, dataSize, 2, major, minor);
    cdata->instanceDataToken = ClassOp<somTD_SOMClass_somGetInstanceToken>(
        cls, SOMClassClassData.somGetInstanceToken)(cls);
    addMethods(cls);
    cdata->parentMtab =
        ClassOp<somTD_SOMClass_somGetPClsMtab>(cls, SOMClassClassData.somGetPClsMtab)(cls);
    ClassOp<somTD_SOMClass_somClassReady>(cls, SOMClassClassData.somClassReady)(cls);
    return cls;
}

// The order of registration decides the tokens: Area is added first and gets 7, SetSide gets 8.
void AddShapeMethods(SOMClass *cls)
{
    auto add =
        ClassOp<somTD_SOMClass_somAddStaticMethod>(cls, SOMClassClassData.somAddStaticMethod);
    ShapeClassData.Area =
        add(cls, idArea, idDesc, (somMethodPtr)Shape_Area, nullptr, (somMethodPtr)Apply_Area);
    ShapeClassData.SetSide = add(cls, idSetSide, idDesc, (somMethodPtr)Shape_SetSide, nullptr,
                                 (somMethodPtr)Apply_SetSide);
}

// Replaces the inherited Area and adds no slot of its own; SetSide stays Shape's and is called
// with the same token.
void AddSquareMethods(SOMClass *cls)
{
    ClassOp<somTD_SOMClass_somOverrideSMethod>(cls, SOMClassClassData.somOverrideSMethod)(
        cls, somIdFromString("Area"), (somMethodPtr)Square_Area);
}

struct ErrorReport {
    int code = 0;
    std::string file;
    int line = 0;
};
ErrorReport lastError;
// Copies the file name, so the report does not depend on the caller's string; a null name becomes
// empty.
void RecordError(int code, PCSZ file, int line)
{
    lastError = {code, file ? file : "", line};
}

class Runtime : public ::testing::Test {
  protected:
    // Runs before each test, so both classes are built again and the globals refer to the latest
    // pair. Shape has to come first, as Square takes it as parent.
    void SetUp() override
    {
        ASSERT_NE(somEnvironmentNew(), nullptr);
        SOMClass *classClass = SOMClassClassData.classObject;
        ShapeClassData.classObject = Build(classClass, "Shape", SOMObjectClassData.classObject,
                                           sizeof(ULONG), 1, 4, AddShapeMethods, &ShapeCClassData);
        // Square has a data size of 0: its methods work on the side that Shape stores.
        SquareClass = Build(
            classClass, "Square", ShapeClassData.classObject, 0, 1, 0,
            [](SOMClass *cls) { AddSquareMethods(cls); }, &SquareCClassData);
    }
    SOMObject *New(SOMClass *cls)
    {
        return ClassOp<somTD_SOMClass_somNew>(cls, SOMClassClassData.somNew)(cls);
    }
};

TEST_F(Runtime, TokensAreSlotsAfterTheInheritedOnesAndDataTokensOffsets)
{
    // Tokens count from 1, so after six inherited methods the first new one is 7. An object begins
    // with its method table pointer, which puts Shape's data at 8 where pointers have 8 bytes; its
    // ULONG is padded to the next pointer boundary, so Square's data would start at 16.
    EXPECT_EQ(ShapeClassData.Area, 7u) << "SOMObject introduces six methods";
    EXPECT_EQ(ShapeClassData.SetSide, 8u);
    EXPECT_EQ(ShapeCClassData.instanceDataToken, sizeof(void *));
    EXPECT_EQ(SquareCClassData.instanceDataToken, 2 * sizeof(void *))
        << "after Shape's data, aligned";

    SOMObject *square = New(SquareClass);
    EXPECT_EQ(square->mtab->classObject, SquareClass);
    EXPECT_EQ(SOMObject_somGetClass(square), SquareClass);
    SOM_Resolve(square, Shape, SetSide)(square, 3);
    EXPECT_EQ(SOM_Resolve(square, Shape, Area)(square), 6u * 100 + 9) << "override, then parent";
    SOMObject_somFree(square);
}

TEST_F(Runtime, TestClsReportsAnObjectOfAnotherClassWithTheCallersFileAndLine)
{
    SOMError = RecordError;
    SOMObject *shape = New(ShapeClassData.classObject);
    // The object comes back even when the check fails, so a hook that returns lets the caller go
    // on.
    EXPECT_EQ(somTestCls(shape, SquareClass, "caller.cpp", 42), shape);
    EXPECT_EQ(lastError.code, SOMERROR_WrongClass);
    EXPECT_EQ(lastError.file, "caller.cpp");
    EXPECT_EQ(lastError.line, 42);
    // Cleared so that a code of 0 below proves that the second check reported nothing.
    lastError = {};
    somTestCls(shape, SOMObjectClassData.classObject, "caller.cpp", 43);
    EXPECT_EQ(lastError.code, 0) << "an object is of every class it descends from";
    SOMObject_somFree(shape);
}

TEST_F(Runtime, GenericDispatchGoesThroughTheApplyStubToTheOverride)
{
    SOMObject *square = New(SquareClass);
    // The braces give the variable argument the exact type that Apply_SetSide reads with va_arg; a
    // plain 5 would be passed as an int.
    SOMObjectCClassData.somDispatchV(square, somIdFromString("SetSide"), idDesc, ULONG{5});
    // Side 5 makes Shape's part 10, so the override returns 10 * 100 + 25 = 1025.
    EXPECT_EQ(SOMObjectCClassData.somDispatchL(square, idArea, idDesc), 10u * 100 + 25);
    // Square never registered SetSide itself, so the descriptor has to be found through its
    // parent.
    EXPECT_STREQ(*SOMClass_somGetMethodDescriptor(SquareClass, idSetSide), "----");

    SOMError = RecordError;
    SOMObjectCClassData.somDispatchL(square, somIdFromString("somGetClass"), idDesc);
    EXPECT_EQ(lastError.code, SOMERROR_NoDispatch) << "a method registered without stubs";
    SOMObject_somFree(square);
}

TEST_F(Runtime, FindClassChecksTheVersion)
{
    // Shape is built as version 1.4. Asking for 0.0 or for 1.0 up to 1.4 finds it; 1.5 wants a
    // newer minor version and 2.0 another major one, so both fail.
    struct Case {
        LONG major, minor;
        bool found;
    } cases[] = {{0, 0, true}, {1, 0, true},  {1, 4, true},
                 {1, 3, true}, {1, 5, false}, {2, 0, false}};
    for (const auto &c : cases)
        EXPECT_EQ(SOMClassMgr_somFindClass(SOMClassMgrObject, somIdFromString("Shape"), c.major,
                                           c.minor) != nullptr,
                  c.found)
            << c.major << "." << c.minor;
    EXPECT_EQ(SOMClassMgr_somFindClass(SOMClassMgrObject, somIdFromString("Circle"), 0, 0),
              nullptr);
}

TEST_F(Runtime, RegisteredClassFileIsWhatLocateAnswers)
{
    somId id = somIdFromString("Circle");
    // Nothing is known of the class until its file is registered; the answer afterwards is the
    // registered path, although no such class is built.
    EXPECT_EQ(SOMClassMgr_somLocateClassFile(SOMClassMgrObject, id, 0, 0), nullptr);
    EXPECT_TRUE(SOMClassMgr_somRegisterClassFile(SOMClassMgrObject, id, "/lib/circle.so"));
    EXPECT_STREQ(SOMClassMgr_somLocateClassFile(SOMClassMgrObject, id, 1, 0), "/lib/circle.so");
}

TEST(RuntimeIds, EqualNamesGiveEqualIdentifiers)
{
    // These two lines compare pointers: equal names share one identifier, and case counts.
    // somCompareIds below compares by name, which is why a hand-made identifier can match.
    EXPECT_EQ(somIdFromString("Area"), somIdFromString("Area"));
    EXPECT_NE(somIdFromString("Area"), somIdFromString("area"));
    EXPECT_TRUE(somCompareIds(idArea, somIdFromString("Area"))) << "a constant identifier";
    EXPECT_FALSE(somCompareIds(idArea, idSetSide));
}

std::string printed;
int Collect(char c)
{
    printed += c;
    return 1;
}

TEST(RuntimeOutput, PrintfGoesThroughTheReplaceableOutput)
{
    SOMOutCharRoutine = Collect;
    // The result is the number of characters sent to the output routine: 20, with the tab and the
    // newline counted as one each.
    EXPECT_EQ(somPrintf("\"%s\": %d:\tIn %s:%s \n", "f.cpp", 7, "C", "m"), 20);
    EXPECT_EQ(printed, "\"f.cpp\": 7:\tIn C:m \n");
}

TEST(RuntimeErrors, DefaultErrorHookEndsTheProcess)
{
    // EXPECT_EXIT runs the call in a child process, so ending it leaves the test program running.
    EXPECT_EXIT(SOMError(SOMERROR_WrongClass, "x.cpp", 3), ::testing::ExitedWithCode(EXIT_FAILURE),
                "error 20009 in x.cpp, line 3");
}

TEST(RuntimeEnvironment, FailedEnvironmentLeavesNoClassManager)
{
    // Arms one failure, so the first call returns null, the second creates the class manager and
    // the third returns the same one.
    spy::FailNext("somEnvironmentNew", 1);
    EXPECT_EQ(somEnvironmentNew(), nullptr);
    EXPECT_EQ(SOMClassMgrObject, nullptr);
    EXPECT_NE(somEnvironmentNew(), nullptr);
    EXPECT_EQ(somEnvironmentNew(), SOMClassMgrObject) << "one class manager per process";
}

} // namespace
