// Page 2 of the "Folder" tab: the thirteen folder-closing keys, the current one as the list's
// text, and a confirmed key stored for this process and written to the user profile at once.
#include <optional>

#include <gtest/gtest.h>

#include "pages_fixture.h"
#include "profile/prf.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "wptessik_ids.h"

namespace wpt {
namespace {

// Drives the key page through window messages and follows the key in two places: the profile
// entry, read with StoredKey(), and the value the process holds, read with CurrentKeyName().
// Open() sets the entry and shows the page, then a test changes the list's text or picks an item
// and compares both places. They agree after a successful confirm and differ after a failed write.
// The names stand in list order, so index 3 is F3 and index 12 is F12.
const std::vector<std::string> kKeyNames = {"Shift keys", "F1", "F2", "F3",  "F4",  "F5", "F6",
                                            "F7",         "F8", "F9", "F10", "F11", "F12"};

// page and list are valid once Open() has returned a window; Confirm() depends on both.
class KeyPage : public PagesTest {
  protected:
    // The user profile holds `entry` (no entry when empty); then page 2 is shown, with the spy
    // recording.
    HWND Open(std::optional<ULONG> entry)
    {
        ULONG vkKey = entry.value_or(0);
        // Null data deletes the entry, which is how a run without a stored key is set up.
        // Otherwise the key is stored as a four-byte ULONG.
        PrfWriteProfileData(HINI_USERPROFILE, "WPTessik", "WPTessik", entry ? &vkKey : nullptr,
                            sizeof vkKey);
        // Started after the write above, so that this setup write is not mistaken for one made by
        // the page.
        spy::Start();
        if (!OpenSettings())
            return 0;
        page = TurnToFolderPage(2);
        list = WinWindowFromID(page, IDC_KEYLIST);
        return page;
    }
    static std::string TextOf(HWND hwnd) { return win::host::QueryWindowInfo(hwnd)->text; }
    // The key this process holds now, as a key page made afresh, without an open, shows it.
    std::string CurrentKeyName() const
    {
        // A second page is needed because the list on the open page may show text that was never
        // confirmed.
        HWND other = LoadPage(2);
        std::string name = TextOf(WinWindowFromID(other, IDC_KEYLIST));
        WinSendMsg(other, WM_CLOSE, 0, 0);
        return name;
    }
    // Sends the notification a list sends to its owner: control id in the low half of the first
    // parameter, code in the high half. The defaults describe a confirmed pick, and the result is
    // the page's answer.
    MRESULT Confirm(USHORT id = IDC_KEYLIST, USHORT code = CBN_SELECTIONCONFIRMED) const
    {
        return WinSendMsg(page, WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(list));
    }

    HWND page = 0;
    HWND list = 0;
};

TEST_F(KeyPage, TheListHoldsTheThirteenKeysAndShowsTheCurrentOne)
{
    // 0x109 has 0x09, the code of VK_SHIFT, as its low byte. Its empty text shows that the whole
    // number is compared, not just one byte.
    const struct {
        const char *name;
        std::optional<ULONG> entry;
        const char *text;
    } cases[] = {
        {"no entry: the Shift keys", std::nullopt, "Shift keys"},
        {"Shift", VK_SHIFT, "Shift keys"},
        {"F5", VK_F5, "F5"},
        {"F12", VK_F12, "F12"},
        {"a code after F12", VK_F12 + 1, ""},
        {"no key", 0, ""},
        {"Shift's low byte with more bits", 0x109, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(c.entry), 0u);
        auto shown = win::host::QueryList(list);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->items, kKeyNames);
        EXPECT_EQ(shown->selection, LIT_NONE) << "the page selects no item";
        EXPECT_EQ(TextOf(list), c.text);
        CloseSettings();
        // Recording stops after the close, so a write made while closing would be caught as well.
        spy::Stop();
        EXPECT_TRUE(CallsNamed(spy::Calls(), "PrfWriteProfileData").empty())
            << "showing and closing the page write nothing";
    }
}

TEST_F(KeyPage, AConfirmedKeyIsStoredAndWritten)
{
    // The bytes are the ULONG with its low byte first, so VK_F5, 0x24, reads 24 00 00 00. A text
    // that is not exactly a key name gives 0, and that 0 is written too and replaces the old key.
    const struct {
        const char *text;
        ULONG vkKey;
        const char *bytes;
    } cases[] = {
        {"F5", VK_F5, "24 00 00 00"},   {"Shift keys", VK_SHIFT, "09 00 00 00"},
        {"F12", VK_F12, "2B 00 00 00"}, {"Ctrl", 0, "00 00 00 00"},
        {"f5", 0, "00 00 00 00"},       {"F1 ", 0, "00 00 00 00"},
        {"Shift", 0, "00 00 00 00"},    {"", 0, "00 00 00 00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Every round starts from F1, which no case results in, so a key left unchanged would
        // show.
        ASSERT_NE(Open(VK_F1), 0u);
        WinSetWindowText(list, c.text);
        spy::Start();
        EXPECT_EQ(LONGFROMMR(Confirm()), 1u);
        spy::Stop();
        ExpectSequence(
            spy::Calls(),
            {{"PrfWriteProfileData", {HINI_USERPROFILE, "WPTessik", "WPTessik", 4, c.bytes}, TRUE}},
            "the entry written");
        EXPECT_EQ(StoredKey(), std::make_pair(c.vkKey, ULONG{4}));
        // Key 0 has no name, so a fresh page shows an empty text for it.
        EXPECT_EQ(CurrentKeyName(), c.vkKey ? c.text : "");
        CloseSettings();
    }
}

TEST_F(KeyPage, OnlyAConfirmedPickIsWritten)
{
    ASSERT_NE(Open(VK_F1), 0u);

    spy::Start();
    // Moving through the list changes its text without confirming, so both the entry and the
    // process keep F1.
    ASSERT_TRUE(win::host::MoveToListItem(list, 3));
    spy::Stop();
    EXPECT_EQ(TextOf(list), "F3");
    EXPECT_TRUE(CallsNamed(spy::Calls(), "PrfWriteProfileData").empty()) << Dump(spy::Calls());
    EXPECT_EQ(StoredKey(), std::make_pair(ULONG{VK_F1}, ULONG{4}));
    EXPECT_EQ(CurrentKeyName(), "F1");

    spy::Start();
    ASSERT_TRUE(win::host::PickListItem(list, 12));
    spy::Stop();
    ExpectSequence(spy::Calls(),
                   {{"PrfWriteProfileData",
                     {HINI_USERPROFILE, "WPTessik", "WPTessik", 4, "2B 00 00 00"},
                     TRUE}},
                   "F12 picked");
    EXPECT_EQ(StoredKey(), std::make_pair(ULONG{VK_F12}, ULONG{4}));
    EXPECT_EQ(CurrentKeyName(), "F12");
}

TEST_F(KeyPage, OtherControlsAndCodesChangeNothing)
{
    ASSERT_NE(Open(VK_F1), 0u);
    // The text differs from the stored key, so a notification wrongly taken as a confirm would
    // store F7 and be noticed.
    WinSetWindowText(list, "F7");
    // The first four cases have the right control with a wrong code, the last two the right code
    // with a wrong control.
    const struct {
        USHORT id;
        USHORT code;
    } cases[] = {{IDC_KEYLIST, 0},
                 {IDC_KEYLIST, CBN_SELECTIONCHANGED},
                 {IDC_KEYLIST, 8},
                 {IDC_KEYLIST, 0x0107},
                 {IDC_KEYGROUP, CBN_SELECTIONCONFIRMED},
                 {IDD_FOLDERKEY, CBN_SELECTIONCONFIRMED}};
    for (const auto &c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id) + ", code " + std::to_string(c.code));
        spy::Start();
        MRESULT mr = Confirm(c.id, c.code);
        spy::Stop();
        EXPECT_EQ(LONGFROMMR(mr), 1u);
        // The send itself and the fetch of the page's window data are the whole list, so nothing
        // was read from the controls or written.
        EXPECT_EQ(Names(spy::Calls()),
                  (std::vector<std::string>{"WinSendMsg", "WinQueryWindowPtr"}))
            << Dump(spy::Calls());
    }
    EXPECT_EQ(StoredKey(), std::make_pair(ULONG{VK_F1}, ULONG{4}));
    EXPECT_EQ(CurrentKeyName(), "F1");
}

TEST_F(KeyPage, AKeyWhoseWriteFailedLastsUntilTheNextOpen)
{
    ASSERT_NE(Open(VK_F1), 0u);
    // Armed after Open(), whose own profile write would otherwise use up the failure.
    spy::FailNext("PrfWriteProfileData", 1);
    ASSERT_TRUE(win::host::PickListItem(list, 5));
    EXPECT_EQ(StoredKey(), std::make_pair(ULONG{VK_F1}, ULONG{4}));
    EXPECT_EQ(CurrentKeyName(), "F5") << "the process holds the new key";

    WPObject_wpOpen(obj, 0, OPEN_HELP, 0);
    EXPECT_EQ(CurrentKeyName(), "F1") << "the open read the stored key again";
}

TEST_F(KeyPage, WithoutItsWindowDataTheListStaysEmpty)
{
    ASSERT_NE(OpenSettings(), 0u);
    // Armed between opening the settings and turning to the page, so that the failure meets the
    // page's allocation and not an earlier one.
    spy::FailNext("wpAllocMem", 1);
    page = TurnToFolderPage(2);
    ASSERT_NE(page, 0u);
    list = WinWindowFromID(page, IDC_KEYLIST);
    EXPECT_TRUE(win::host::QueryList(list)->items.empty());
    EXPECT_EQ(TextOf(list), "");

    WinSetWindowText(list, "F5");
    spy::Start();
    // A page with window data answers 1 even to notifications it ignores, so 0 shows that the
    // message went past its own handling.
    EXPECT_EQ(LONGFROMMR(Confirm()), 0u) << "the default dialog handling's answer";
    spy::Stop();
    EXPECT_TRUE(CallsNamed(spy::Calls(), "PrfWriteProfileData").empty()) << Dump(spy::Calls());
    // The second member is the entry's size, and 0 means there is no entry.
    EXPECT_FALSE(StoredKey().second) << "no entry was written";
}

} // namespace
} // namespace wpt
