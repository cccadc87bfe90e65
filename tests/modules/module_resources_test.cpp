// Resources inside a module file, found through the module handle: the compiled string table
// and dialog templates come back field for field, and a module whose resources are missing or
// damaged has none, without harm to the process.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>

#include "dialog_text.h"
#include "load_module.h"
#include "elf_bytes.h"
#include "modules/dos.h"
#include "modules/resources.h"
#include "scratch_dir.h"
#include "test_module_ids.h"

namespace {

namespace fs = std::filesystem;

// Strings are looked up one by one and compared by value. The dialog is compared through
// DialogText, so a failure prints both templates in full.
TEST(ModuleResources, FindsEveryStringAndDialogFieldAsCompiled)
{
    HMODULE hmod = LoadModule(TEST_MODULE);
    const struct {
        ULONG id;
        std::string text;
    } strings[] = {
        {IDS_GREETING, "Hello, module"},
        {IDS_ESCAPES, "tab\there \"quoted\" \x81 \\ A\n"},
        {IDS_HIGHEST, "last id"},
    };
    for (const auto &s : strings) {
        const std::string *text = modules::FindString(hmod, s.id);
        // Has to be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(text, nullptr) << "string " << s.id;
        EXPECT_EQ(*text, s.text) << "string " << s.id;
    }

    // The values sit at the edges of their fields: -32768 and 32767 are the limits of a signed
    // 16-bit coordinate, and 0xFFFFFFFF sets every bit of a style. The control data contain a 0x00
    // byte, which must not end them, and other items have none at all.
    const modules::DialogTemplate expected{
        1,
        2,
        IDC_SAMPLE_ENTRY,
        {
            {10, "#1", 0x90000000, -12, -6, 300, 200, "Sample", 0, {0x12, 0x00, 0xFF}},
            {11, "#5", 0x80000001, 5, 6, 70, 8, "Label", 3, {}},
            {12, "OwnClass", 0xFFFFFFFF, -32768, 32767, 0, 1, "", 0, {}},
        }};
    const modules::DialogTemplate *dialog = modules::FindDialog(hmod, IDD_SAMPLE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogText(*dialog), DialogText(expected));
}

// Both lookups answer with a null pointer whether the handle, the module or the id is at fault.
TEST(ModuleResources, NoResourceWhereThereIsNone)
{
    HMODULE hmod = LoadModule(TEST_MODULE);
    // The last row guards against narrowing the id. If an id were 5, 0x10005 cut to 16 bits would
    // be 5 again and would wrongly find the resource.
    const struct {
        const char *name;
        HMODULE hmod;
        ULONG stringId;
        ULONG dialogId;
    } cases[] = {
        {"module handle 0", 0, IDS_GREETING, IDD_SAMPLE},
        {"a handle never given", hmod + 1000, IDS_GREETING, IDD_SAMPLE},
        {"a module without resources", LoadModule(PLAIN_MODULE), IDS_GREETING, IDD_SAMPLE},
        {"an id the module lacks", hmod, 3, IDD_SAMPLE + 5},
        {"an id wider than 16 bits", hmod, 0x10000 + IDS_GREETING, 0x10000 + IDD_SAMPLE},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(modules::FindString(c.hmod, c.stringId), nullptr) << c.name;
        EXPECT_EQ(modules::FindDialog(c.hmod, c.dialogId), nullptr) << c.name;
    }
}

// The first lookup comes before the file is replaced, so later answers must come from what was
// already read, until the module is freed.
TEST(ModuleResources, AreReadOnceAndGoWithTheModule)
{
    ScratchDir scratch;
    std::string file = (scratch.Path() / "module.so").string();
    fs::copy_file(TEST_MODULE, file);
    HMODULE hmod = LoadModule(file);
    const std::string *greeting = modules::FindString(hmod, IDS_GREETING);
    ASSERT_NE(greeting, nullptr);

    // A new file in its place is not read while the module stays loaded.
    fs::path replacement = scratch.Write("replacement.so", "not a module");
    // A rename gives the path to another file and leaves the loaded one untouched. Writing over
    // the file in place would change the very bytes the loader has mapped.
    fs::rename(replacement, file);
    // Compares pointers, not texts: the lookup must return the same string object as before.
    EXPECT_EQ(modules::FindString(hmod, IDS_GREETING), greeting);
    // No dialog was asked for before the replacement, yet it must still be found.
    EXPECT_NE(modules::FindDialog(hmod, IDD_SAMPLE), nullptr);

    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
    // Asks again by handle; `greeting` itself must not be dereferenced after the free.
    EXPECT_EQ(modules::FindString(hmod, IDS_GREETING), nullptr);

    // Loads from TEST_MODULE, because `file` now holds plain text.
    HMODULE again = LoadModule(TEST_MODULE);
    const std::string *reloaded = modules::FindString(again, IDS_GREETING);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(*reloaded, "Hello, module");
}

// Unlike the test before, nothing is looked up until the path has been given to another module, so
// an implementation that opened the path again would find no resources.
TEST(ModuleResources, ComeFromTheFileThatWasLoadedEvenWhenItsPathNowNamesAnother)
{
    ScratchDir scratch;
    std::string file = (scratch.Path() / "module.so").string();
    fs::copy_file(TEST_MODULE, file);
    HMODULE hmod = LoadModule(file);
    // Resolved while the path still leads to the loaded file, for comparison with the module's
    // name at the end.
    std::string name = fs::canonical(file).string();

    // Replaced before its resources were first asked for, by a module that has none.
    fs::copy_file(PLAIN_MODULE, scratch.Path() / "plain.so");
    fs::rename(scratch.Path() / "plain.so", file);
    const std::string *greeting = modules::FindString(hmod, IDS_GREETING);
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(*greeting, "Hello, module");
    CHAR szName[CCHMAXPATH];
    EXPECT_EQ(DosQueryModuleName(hmod, sizeof szName, szName), NO_ERROR);
    // The module keeps the name it was loaded under, although that path now leads to another file.
    EXPECT_EQ(std::string(szName), name);
}

// A copy of the test module, with the places of its resources found in its own headers.
struct ModuleImage {
    std::vector<char> bytes;
    std::size_t resources = 0;     // where the resource data start: the format's magic
    // 0 means that no section was found; a real section cannot start there, where the ELF header
    // lies.
    std::size_t sectionHeader = 0; // the header of the section that holds them

    template <typename T> T Get(std::size_t offset) const { return GetAt<T>(bytes, offset); }
    template <typename T> void Set(std::size_t offset, T value) { SetAt(bytes, offset, value); }
};

ModuleImage ImageOf(const std::string &path)
{
    ModuleImage image{ReadBytes(path)};
    // The array has a fifth byte, the terminating null, which the search leaves out by ending at
    // magic + 4.
    const char magic[] = "WPRS";
    // Without a match, std::search returns the end, so `resources` becomes the size of the file.
    // The damage test checks for that before it uses the offset.
    image.resources =
        std::search(image.bytes.begin(), image.bytes.end(), magic, magic + 4) - image.bytes.begin();
    auto shoff = image.Get<Elf64_Off>(offsetof(Elf64_Ehdr, e_shoff));
    auto shnum = image.Get<Elf64_Half>(offsetof(Elf64_Ehdr, e_shnum));
    for (std::size_t i = 0; i < shnum; ++i) {
        std::size_t header = shoff + i * sizeof(Elf64_Shdr);
        // The section is recognised by its start, which must be exactly where the magic was found,
        // so its name is not needed.
        if (image.Get<Elf64_Off>(header + offsetof(Elf64_Shdr, sh_offset)) == image.resources)
            image.sectionHeader = header;
    }
    return image;
}

// The damage touches only the resource data, their section header or the index of the name table.
// The module must therefore still load, and only the lookups may fail.
TEST(ModuleResources, DamagedResourcesAreNoResources)
{
    constexpr std::size_t kShSize = offsetof(Elf64_Shdr, sh_size);
    constexpr std::size_t kShOffset = offsetof(Elf64_Shdr, sh_offset);
    const struct {
        const char *name;
        std::function<void(ModuleImage &)> damage;
        bool hasResources;
    } cases[] = {
        {"undamaged copy", [](ModuleImage &) {}, true},
        {"unknown format version", [](ModuleImage &m) { m.Set<ULONG>(m.resources + 4, 2); }, false},
        {"string count beyond the data",
         [](ModuleImage &m) { m.Set<ULONG>(m.resources + 8, 0xFFFFFFFF); }, false},
        {"text length beyond the data",
         [](ModuleImage &m) { m.Set<ULONG>(m.resources + 18, 0x7FFFFFFF); }, false},
        {"section longer than its resources",
         [](ModuleImage &m) {
             // The size must match the resources exactly: one byte more is refused here just as
             // one byte less is in the next row.
             m.Set(m.sectionHeader + kShSize, m.Get<Elf64_Xword>(m.sectionHeader + kShSize) + 1);
         },
         false},
        {"section cut short",
         [](ModuleImage &m) {
             m.Set(m.sectionHeader + kShSize, m.Get<Elf64_Xword>(m.sectionHeader + kShSize) - 1);
         },
         false},
        {"section past the end of the file",
         [](ModuleImage &m) { m.Set<Elf64_Off>(m.sectionHeader + kShOffset, m.bytes.size() - 4); },
         false},
        {"section name table out of range",
         [](ModuleImage &m) {
             // Section indexes run from 0 to e_shnum - 1, so e_shnum is the first one out of
             // range: with 30 sections, 29 is the last valid index.
             m.Set(offsetof(Elf64_Ehdr, e_shstrndx),
                   m.Get<Elf64_Half>(offsetof(Elf64_Ehdr, e_shnum)));
         },
         false},
    };

    ScratchDir scratch;
    ModuleImage original = ImageOf(TEST_MODULE);
    // Both checks guard the offsets the rows write to; without them the damage could land outside
    // the resources or in the ELF header.
    ASSERT_LT(original.resources, original.bytes.size()) << "the module holds its resources";
    ASSERT_NE(original.sectionHeader, 0u) << "a section holds the resources";
    int n = 0;
    for (const auto &c : cases) {
        ModuleImage image = original;
        c.damage(image);
        std::string file = (scratch.Path() / ("module" + std::to_string(++n) + ".so")).string();
        WriteBytes(file, image.bytes);
        HMODULE hmod = LoadModule(file);
        ASSERT_NE(hmod, 0u) << c.name << ": the damage must leave the module loadable";
        // Strings and dialogs stand or fall together: a bad string count must hide the dialog too.
        EXPECT_EQ(modules::FindString(hmod, IDS_GREETING) != nullptr, c.hasResources) << c.name;
        EXPECT_EQ(modules::FindDialog(hmod, IDD_SAMPLE) != nullptr, c.hasResources) << c.name;
    }
}

} // namespace
