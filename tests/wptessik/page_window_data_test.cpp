// The window data of both "Folder" pages: allocated through the object at WM_INITDLG with the
// size of its record, kept in QWL_USER, given back and taken out of QWL_USER at WM_CLOSE; a page
// without it hands every message to the default dialog handling.
#include <gtest/gtest.h>

#include "pages_fixture.h"
#include "shell/shell_host.h"
#include "spy/spy.h"
#include "spy_expect.h"
#include "wptessik_ids.h"

namespace wpt {
namespace {

struct PageCase {
    const char *name;
    int page;
    ULONG recordSize;
    USHORT id;   // a control the page listens to
    USHORT code; // and the notification it acts on
};

void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

const PageCase kPageCases[] = {
    {"FolderOption", 1, sizeof(OptionPageRecord), IDC_CLOSEONSETTINGS, BN_CLICKED},
    {"FolderKey", 2, sizeof(KeyPageRecord), IDC_KEYLIST, CBN_SELECTIONCONFIRMED},
};

class PageWindowData : public PagesTest, public ::testing::WithParamInterface<PageCase> {
  protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        ASSERT_NE(OpenSettings(), 0u);
    }
    HWND Show(bool failAllocation = false)
    {
        if (failAllocation)
            spy::FailNext("wpAllocMem", 1);
        spy::Start();
        HWND page = TurnToFolderPage(GetParam().page);
        spy::Stop();
        return page;
    }
    // Sends the notification the page acts on; what the page called meanwhile is recorded.
    MRESULT Notify(HWND page) const
    {
        HWND control = WinWindowFromID(page, GetParam().id);
        spy::Start();
        MRESULT mr = WinSendMsg(page, WM_CONTROL, MPFROM2SHORT(GetParam().id, GetParam().code),
                                MPFROMHWND(control));
        spy::Stop();
        return mr;
    }
};

// What the page answered when the dialog code handed it WM_INITDLG.
std::vector<spy::Call> InitDlgAnswers(const std::vector<spy::Call> &calls)
{
    std::vector<spy::Call> answers;
    for (const spy::Call &call : CallsNamed(calls, "Message"))
        if (std::get<std::uint64_t>(call.args[1]) == WM_INITDLG)
            answers.push_back(call);
    return answers;
}

const std::vector<std::string> kDefaultPath = {"WinSendMsg", "WinQueryWindowPtr", "WinDefDlgProc"};

TEST_P(PageWindowData, TheRecordIsTheObjectsAndLivesFromInitDlgToClose)
{
    HWND page = Show();
    ASSERT_NE(page, 0u);
    auto allocations = CallsNamed(spy::Calls(), "wpAllocMem");
    ASSERT_EQ(allocations.size(), 1u) << Dump(spy::Calls());
    ExpectSequence(allocations, {{"wpAllocMem", {obj, GetParam().recordSize, 0}}},
                   "the size of the page's record");
    // Both records begin with the byte count and the object.
    auto *record = static_cast<KeyPageRecord *>(WinQueryWindowPtr(page, QWL_USER));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uint64_t>(record),
              std::get<std::uint64_t>(allocations[0].result));
    EXPECT_EQ(record->cb, GetParam().recordSize);
    EXPECT_EQ(record->somSelf, obj);
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 1u);
    // TRUE: the page has seen to its focus, so the dialog code leaves the focus alone.
    ExpectSequence(InitDlgAnswers(spy::Calls()), {{"Message", {page, WM_INITDLG, kAny, obj}, TRUE}},
                   "WM_INITDLG answered");

    spy::Start();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(page, WM_CLOSE, 0, 0)), 0u);
    spy::Stop();
    ExpectSequence(spy::Calls(),
                   {{"wpFreeMem", {obj, record}, TRUE}, {"WinDefDlgProc", {page, WM_CLOSE}, 0}},
                   "WM_CLOSE gives the record back");
    // A record left behind would be used after its release by the messages below.
    ASSERT_EQ(WinQueryWindowPtr(page, QWL_USER), nullptr);
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 0u);

    EXPECT_EQ(LONGFROMMR(Notify(page)), 0u);
    EXPECT_EQ(Names(spy::Calls()), kDefaultPath) << "a closed page: " << Dump(spy::Calls());

    spy::Start();
    WinSendMsg(page, WM_CLOSE, 0, 0);
    spy::Stop();
    EXPECT_TRUE(CallsNamed(spy::Calls(), "wpFreeMem").empty()) << "closed twice, freed once";
    EXPECT_EQ(Names(spy::Calls()), kDefaultPath);
}

TEST_P(PageWindowData, APageTheObjectCouldNotGiveMemoryTakesTheDefaultPath)
{
    HWND page = Show(true);
    ASSERT_NE(page, 0u);
    ExpectSequence(spy::Calls(),
                   {{"wpAllocMem", {obj, GetParam().recordSize}, 0},
                    {"WinDefDlgProc", {page, WM_INITDLG, kAny, obj}, FALSE}},
                   "WM_INITDLG without memory");
    ExpectSequence(InitDlgAnswers(spy::Calls()),
                   {{"Message", {page, WM_INITDLG, kAny, obj}, FALSE}},
                   "the default answer: the system sets the focus");
    EXPECT_EQ(WinQueryWindowPtr(page, QWL_USER), nullptr);
    EXPECT_TRUE(CallsNamed(spy::Calls(), "WinSetWindowPtr").empty());

    EXPECT_EQ(LONGFROMMR(Notify(page)), 0u);
    EXPECT_EQ(Names(spy::Calls()), kDefaultPath) << Dump(spy::Calls());

    CloseSettings();
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 0u);
}

TEST_P(PageWindowData, ClosingTheNotebookGivesEveryRecordBack)
{
    ASSERT_NE(Show(), 0u);
    ASSERT_NE(TurnToFolderPage(3 - GetParam().page), 0u) << "the other page too";
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 2u);
    CloseSettings();
    EXPECT_EQ(shell::MemoryBlocksOf(obj), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageWindowData, ::testing::ValuesIn(kPageCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace wpt
