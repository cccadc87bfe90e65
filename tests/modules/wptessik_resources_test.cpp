// The class library's resource script, compiled by the resource compiler and read back with the
// reader module services use: every string and every dialog item as the library's pages and key
// table need them.
#include <gtest/gtest.h>

#include "dialog_text.h"
#include "modules/resource_format.h"
#include "scratch_dir.h"

namespace {

// Reports unreadable resources as a failure and then returns an empty set, so a caller's
// comparison fails normally and no empty optional is opened. EXPECT is used because ASSERT cannot
// return from a function that has a value to return.
modules::ResourceSet CompiledResources()
{
    std::vector<char> bytes = ReadBytes(WPTESSIK_RESOURCES);
    std::vector<BYTE> data(bytes.begin(), bytes.end());
    std::optional<modules::ResourceSet> resources = modules::DecodeResources(data);
    EXPECT_TRUE(resources.has_value()) << "the compiled resources read back";
    return resources.value_or(modules::ResourceSet());
}

TEST(WPTessikResources, StringTableHoldsTheClassTitleAndTheKeyNames)
{
    const std::map<USHORT, std::string> expected = {
        {100, "Tessik"}, {101, "Shift keys"}, {102, "F1"},  {103, "F2"},  {104, "F3"},
        {105, "F4"},     {106, "F5"},         {107, "F6"},  {108, "F7"},  {109, "F8"},
        {110, "F9"},     {111, "F10"},        {112, "F11"}, {113, "F12"},
    };
    // Comparing whole maps catches a string too many as well as one missing or changed.
    EXPECT_EQ(CompiledResources().strings, expected);
}

TEST(WPTessikResources, DialogTemplatesOfTheTwoFolderPages)
{
    // Control data of four zero bytes, carried by the two frames. It differs from the empty braces
    // of the other items, which have no control data at all.
    const std::vector<BYTE> noFrameFlags = {0, 0, 0, 0};
    // Keyed by dialog id. The first item of each dialog is its frame and has the same id as the
    // dialog, 200 and 300.
    const std::map<USHORT, modules::DialogTemplate> expected = {
        {200,
         {0,
          1,
          0xFFFF,
          {
              {200, "#1", 0x94000000, 72, -6, 202, 149, "Folder Option", 0, noFrameFlags},
              {201, "#5", 0x80010002, 19, 24, 167, 60, "Close folder upon", 0, {}},
              {202, "#3", 0x80020002, 30, 56, 148, 10, "opening settings notebook", 0, {}},
              {203, "#3", 0x80020002, 30, 38, 91, 10, "executing program", 0, {}},
          }}},
        {300,
         {0,
          1,
          0xFFFF,
          {
              {300, "#1", 0x94000000, 72, -6, 202, 149, "Folder Key", 0, noFrameFlags},
              {301, "#5", 0x80010002, 25, 18, 156, 114, "Folder Closing Key", 0, {}},
              {302, "#5", 0x80000001, 36, 102, 129, 8, "Any changes made in this page", 0, {}},
              {303, "#5", 0x80000001, 36, 90, 136, 8, "will affect every program object", 0, {}},
              {304, "#5", 0x80000001, 36, 78, 92, 8, "on the desktop", 0, {}},
              {305, "#5", 0x80010001, 42, 57, 56, 8, "Key selection", 0, {}},
              {306, "#2", 0x80020004, 48, 0, 108, 53, "", 0, {}},
          }}},
    };
    modules::ResourceSet resources = CompiledResources();
    // With equal sizes, finding each expected id below also proves that there is no dialog beyond
    // these two.
    ASSERT_EQ(resources.dialogs.size(), expected.size());
    for (const auto &[id, dialog] : expected) {
        auto found = resources.dialogs.find(id);
        // Must stop the test, since the next line reads through the iterator.
        ASSERT_NE(found, resources.dialogs.end()) << "dialog " << id;
        // Both sides are turned into text by the same function, so a failure prints the two
        // dialogs readably.
        EXPECT_EQ(DialogText(found->second), DialogText(dialog)) << "dialog " << id;
    }
}

} // namespace
