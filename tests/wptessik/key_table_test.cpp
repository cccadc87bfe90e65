// The thirteen folder-closing keys and their names, both ways.
#include <cstdio>
#include <string>

#include "spy/spy.h"

#include <gtest/gtest.h>

#include "win/win.h"
#include "wptessik_library.h"

namespace wpt {
namespace {

// Calls the two conversion methods on a real object, through the tokens in the class data record,
// and checks them against each other and against input outside the table. Name() turns a key code
// into text and Key() turns text into a key code, with 0 for no match. SetUp creates the class
// before the object, since the object and the tokens both depend on it.
class KeyTable : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(lib.CreateClass(), nullptr);
        obj = lib.NewObject();
    }
    void TearDown() override { lib.FreeObject(obj); }

    std::string Name(ULONG key, const char *before = "stale") const
    {
        char buffer[260];
        // The buffer starts with text in it, so an empty result proves that the method cleared it
        // and did not just leave it alone.
        std::snprintf(buffer, sizeof buffer, "%s", before);
        lib.Method<somTD_WPTessik_FindKeyFromScancode>(obj, lib.classData->FindKeyFromScancode)(
            obj, key, buffer);
        return buffer;
    }
    // Takes the string by value because the method wants a writable pointer, which a literal
    // cannot give.
    ULONG Key(std::string name) const
    {
        return lib.Method<somTD_WPTessik_FindScancodeFromKey>(
            obj, lib.classData->FindScancodeFromKey)(obj, name.data());
    }

    WPTessikLibrary lib;
    WPTessik *obj = nullptr;
};

TEST_F(KeyTable, EveryKeyConvertsToItsNameAndBack)
{
    const std::pair<ULONG, const char *> table[] = {{VK_SHIFT, "Shift keys"},
                                                    {VK_F1, "F1"},
                                                    {VK_F2, "F2"},
                                                    {VK_F3, "F3"},
                                                    {VK_F4, "F4"},
                                                    {VK_F5, "F5"},
                                                    {VK_F6, "F6"},
                                                    {VK_F7, "F7"},
                                                    {VK_F8, "F8"},
                                                    {VK_F9, "F9"},
                                                    {VK_F10, "F10"},
                                                    {VK_F11, "F11"},
                                                    {VK_F12, "F12"}};
    for (auto [key, name] : table) {
        EXPECT_EQ(Name(key), name);
        EXPECT_EQ(Key(name), key) << name;
    }
}

TEST_F(KeyTable, TextsThatAreNoKeyNameGiveNoKey)
{
    // The match is exact in case, length and spacing: "f1", "F1 " and "Shift" all give 0.
    for (const char *text :
         {"", "f1", "F1 ", " F1", "Shift", "shift keys", "Shift keys ", "F13", "F0", "F"})
        EXPECT_EQ(Key(text), 0u) << "\"" << text << "\"";
}

TEST_F(KeyTable, CodesOutsideTheTableHaveNoNameAndEmptyTheBuffer)
{
    // 10 and 0x2C lie one past Shift and F12, and 0x1F one before F1. 0x109 and 0x10020 repeat the
    // codes of Shift and F1 in their low bits, so a comparison cut to 8 or 16 bits would wrongly
    // find a name.
    for (ULONG key : {0u, 10u, 0x1Fu, 0x2Cu, 0x109u, 0x10020u})
        EXPECT_EQ(Name(key, "F12"), "") << key;
}

TEST_F(KeyTable, ANameThatCannotBeLoadedMatchesNothing)
{
    // The failed load leaves an empty name for one table entry, which must not count as equal to
    // the empty text searched for.
    spy::FailNext("WinLoadString", 1);
    EXPECT_EQ(Key(""), 0u) << "the empty text of a failed load is no key name";
    spy::FailNext("WinLoadString", 1);
    EXPECT_EQ(Key("Shift keys"), 0u) << "the first entry's name could not be loaded";
    // The failure was armed for one call, so the same search now finds its key; a failed load is
    // not remembered.
    EXPECT_EQ(Key("Shift keys"), VK_SHIFT);
}

} // namespace
} // namespace wpt
