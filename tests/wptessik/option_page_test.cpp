// Page 1 of the "Folder" tab: the object's two folder-close options as check boxes, every click
// handed to the object as the page's whole copy of the flags.
#include <gtest/gtest.h>

#include "pages_fixture.h"
#include "shell/shell_host.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "wptessik_ids.h"

namespace wpt {
namespace {

class OptionPage : public PagesTest {
  protected:
    // The object's flags set to `ulFlags`, then page 1 shown, with the spy recording.
    HWND Open(ULONG ulFlags)
    {
        // The flags go in before the notebook opens because the page takes its copy when it is
        // created; later changes to the object do not reach the boxes. Recording runs on after the
        // return, so the test has to stop it.
        SetFlags(ulFlags);
        spy::Start();
        if (!OpenSettings())
            return 0;
        page = TurnToFolderPage(1);
        onSettings = WinWindowFromID(page, IDC_CLOSEONSETTINGS);
        onRun = WinWindowFromID(page, IDC_CLOSEONRUN);
        return page;
    }
    // The check marks, "opening settings notebook" first.
    std::pair<USHORT, USHORT> Checks() const
    {
        return {*win::host::QueryCheckState(onSettings), *win::host::QueryCheckState(onRun)};
    }
    // Sends the notification without a click, so the box keeps its check state and the page sees
    // whatever the test put there.
    MRESULT Notify(USHORT id, USHORT code) const
    {
        return WinSendMsg(page, WM_CONTROL, MPFROM2SHORT(id, code),
                          MPFROMHWND(WinWindowFromID(page, id)));
    }

    HWND page = 0;
    HWND onSettings = 0;
    HWND onRun = 0;
};

using CheckMarks = std::pair<USHORT, USHORT>;

// Bit 0x1 is the settings box and 0x2 the program box. Flags 5 tick only the first, as bit 0x4 has
// no box, yet the page's copy must still hold 5.
TEST_F(OptionPage, TheBoxesShowTheObjectsFlags)
{
    const struct {
        ULONG flags;
        CheckMarks checks;
    } cases[] = {{0, {0, 0}}, {1, {1, 0}}, {2, {0, 1}}, {3, {1, 1}}, {5, {1, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        ASSERT_NE(Open(c.flags), 0u);
        EXPECT_EQ(win::host::QueryWindowInfo(onSettings)->text, "opening settings notebook");
        EXPECT_EQ(win::host::QueryWindowInfo(onRun)->text, "executing program");
        EXPECT_EQ(Checks(), c.checks);
        auto *record = static_cast<OptionPageRecord *>(WinQueryWindowPtr(page, QWL_USER));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->ulFlags, c.flags);
        // Closed while the spy still records, so that a flag write on closing would be counted
        // too.
        CloseSettings();
        spy::Stop();
        EXPECT_EQ(Resolutions(obj, lib.classData->SetFolderClose), 0u)
            << "showing and closing the page write no flags";
    }
}

// A click changes one bit of the copy and keeps the rest: 5 with 0x2 set is 7, bit 0x4 included,
// and 3 with 0x1 cleared is 2.
TEST_F(OptionPage, AClickHandsThePagesWholeCopyToTheObject)
{
    const struct {
        const char *name;
        ULONG flags;
        const char *box;
        USHORT checkAfter;
        ULONG flagsAfter;
    } cases[] = {
        {"flags 5, tick executing program", 5, "executing program", 1, 7},
        {"flags 3, untick opening settings notebook", 3, "opening settings notebook", 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open(c.flags), 0u);
        HWND box = ChildWithText(page, c.box);
        spy::Start();
        ASSERT_TRUE(win::host::Click(box));
        spy::Stop();
        EXPECT_EQ(win::host::QueryCheckState(box), c.checkAfter);
        EXPECT_EQ(Flags(), c.flagsAfter);
        EXPECT_EQ(Resolutions(obj, lib.classData->SetFolderClose), 1u);
        CloseSettings();
    }
}

// The first click makes the copy 1, the second 3, and the object's 0x100 is overwritten. Had the
// second click started from the object's flags, the result would be 0x102.
TEST_F(OptionPage, ClicksBuildOnThePagesCopyNotOnTheObjectsFlags)
{
    ASSERT_NE(Open(0), 0u);
    win::host::Click(onSettings);
    SetFlags(0x100); // changed behind the page's back
    win::host::Click(onRun);
    EXPECT_EQ(Flags(), 3u);
}

// A check state of 2 neither sets nor clears the bit. The starting flags expose both wrong
// readings: taken as unticked, 3 would become 2; taken as ticked, 0 would become 2.
TEST_F(OptionPage, ACheckStateOtherThanZeroOrOneLeavesTheFlags)
{
    const struct {
        USHORT id;
        ULONG flags;
    } cases[] = {{IDC_CLOSEONSETTINGS, 3}, {IDC_CLOSEONRUN, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        ASSERT_NE(Open(c.flags), 0u);
        WinSendMsg(WinWindowFromID(page, c.id), BM_SETCHECK, MPFROMSHORT(2), 0);
        SetFlags(0x100); // so that the page's call can be seen
        EXPECT_EQ(LONGFROMMR(Notify(c.id, BN_CLICKED)), 1u);
        EXPECT_EQ(Flags(), c.flags) << "the page's copy, unchanged, handed to the object";
        CloseSettings();
    }
}

// The page answers these messages with 1 itself, not through WinDefDlgProc, after nothing more
// than fetching its record. Code 0x0101 shares its low byte with BN_CLICKED, so the whole 16-bit
// code has to be compared.
TEST_F(OptionPage, OtherControlsAndCodesChangeNothing)
{
    ASSERT_NE(Open(1), 0u);
    const struct {
        USHORT id;
        USHORT code;
    } cases[] = {{IDC_CLOSEGROUP, BN_CLICKED},
                 {IDC_CLOSEONSETTINGS, 0},
                 {IDC_CLOSEONSETTINGS, 2},
                 {IDC_CLOSEONRUN, 0x0101},
                 {IDD_FOLDEROPTION, BN_CLICKED}};
    for (const auto &c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id) + ", code " + std::to_string(c.code));
        SetFlags(0x100);
        HWND control = WinWindowFromID(page, c.id);
        spy::Start();
        MRESULT mr = WinSendMsg(page, WM_CONTROL, MPFROM2SHORT(c.id, c.code), MPFROMHWND(control));
        spy::Stop();
        EXPECT_EQ(LONGFROMMR(mr), 1u);
        EXPECT_EQ(Names(spy::Calls()),
                  (std::vector<std::string>{"WinSendMsg", "WinQueryWindowPtr"}))
            << Dump(spy::Calls());
        EXPECT_EQ(Flags(), 0x100u);
        EXPECT_EQ(Checks(), CheckMarks(1, 0));
    }
}

TEST_F(OptionPage, WithoutItsWindowDataThePageOnlyToggles)
{
    SetFlags(3);
    ASSERT_NE(OpenSettings(), 0u);
    // Open is not used here, because the fault has to be set between opening the notebook and
    // creating the page: the failed allocation must be the page's own.
    spy::FailNext("wpAllocMem", 1);
    page = TurnToFolderPage(1);
    ASSERT_NE(page, 0u);
    onSettings = WinWindowFromID(page, IDC_CLOSEONSETTINGS);
    onRun = WinWindowFromID(page, IDC_CLOSEONRUN);
    EXPECT_EQ(Checks(), CheckMarks(0, 0)) << "as the template makes them";
    EXPECT_EQ(WinQueryWindowPtr(page, QWL_USER), nullptr);

    spy::Start();
    // The box toggles itself, while the page, having no record, passes WM_CONTROL to the default
    // handling without touching the object, so the flags stay 3.
    ASSERT_TRUE(win::host::Click(onSettings));
    spy::Stop();
    EXPECT_EQ(Checks(), CheckMarks(1, 0)) << "toggled on screen";
    EXPECT_EQ(Flags(), 3u);
    EXPECT_EQ(Resolutions(obj, lib.classData->SetFolderClose), 0u);
    EXPECT_EQ(Resolutions(obj, lib.classData->QueryFolderClose), 0u);
    ExpectSequence(spy::Calls(), {{"WinDefDlgProc", {page, WM_CONTROL}, 0}}, "the default path");
}

} // namespace
} // namespace wpt
