// What a registered display driver is told: every change to what the screen shows, as it
// happens, and nothing once it is no longer registered.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "win/display_driver.h"
#include "win_test_support.h"

namespace {

using namespace wintest;

// Writes each notice as one line: "created 0x...", "active 0x... focus 0x...", ...
class RecordingDriver final : public win::host::DisplayDriver {
  public:
    // Kept in order of arrival, because the tests compare the order of the notices as well as
    // their content.
    std::vector<std::string> notices;

    void WindowCreated(HWND hwnd) override { Note("created", hwnd); }
    void WindowDestroyed(HWND hwnd) override { Note("destroyed", hwnd); }
    void WindowPlaced(HWND hwnd) override { Note("placed", hwnd); }
    void ZOrderChanged(HWND parent) override { Note("z-order", parent); }
    void ActivationChanged(HWND active, HWND focus) override
    {
        // Both handles go on one line, so a change of active window and focus reported together
        // counts as one notice; 0 stands for no window.
        notices.push_back("active " + Name(active) + " focus " + Name(focus));
    }
    void LookChanged(HWND hwnd) override { Note("look", hwnd); }

    static std::string Name(HWND hwnd) { return std::to_string(hwnd); }

  private:
    // The inner parentheses matter: they build a std::string first. Without them two character
    // pointers would be added, which does not compile.
    void Note(const char *what, HWND hwnd) { notices.push_back(what + (" " + Name(hwnd))); }
};

class DisplayDriver : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        // The host is handed a pointer to a member of the fixture, so the driver has to be
        // unregistered before the fixture goes.
        win::host::SetDisplayDriver(&driver_);
    }
    void TearDown() override
    {
        // Done before the base class tears down, so nothing that happens there is reported to this
        // driver. A test that has already unregistered it just passes null a second time.
        win::host::SetDisplayDriver(nullptr);
        WinTest::TearDown();
    }

    // What the driver is told while `change` runs.
    template <typename Change> std::vector<std::string> Told(Change change)
    {
        // Drops what earlier steps and unobserved set-up calls have left, so the result covers
        // `change` alone.
        driver_.notices.clear();
        change();
        // Returned as a copy, so a result kept by a test outlives the next call, which clears the
        // list.
        return driver_.notices;
    }

    // Formats an expected line through the recorder's own Name, so both sides write a handle the
    // same way.
    static std::string N(const char *what, HWND hwnd)
    {
        return what + (" " + RecordingDriver::Name(hwnd));
    }
    static std::string Active(HWND active, HWND focus)
    {
        return "active " + RecordingDriver::Name(active) + " focus " +
               RecordingDriver::Name(focus);
    }

    RecordingDriver driver_;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each step starts from the state the one before it left, so the order of the steps is part of the
// test.
TEST_F(DisplayDriver, IsToldOfWindowsMadeArrangedActivatedAndDestroyed)
{
    HWND client = 0;
    // Made outside Told, so its notices are not compared. It is the window that becomes active
    // when the other one is destroyed at the end.
    HWND below = Frame("below");
    std::vector<std::string> made = Told([&] { Frame("folder", WC_CONTAINER, &client); });
    // The frame's own handle is dropped inside the lambda, so it is found again as the parent of
    // the client.
    HWND frame = WinQueryWindow(client, QW_PARENT);
    // The frame is activated before its client exists, which is why the focus is first on the
    // frame itself.
    EXPECT_THAT(made, ElementsAre(N("created", frame), Active(frame, frame), N("created", client)))
        << "a new window is made on top";

    // Moving and sizing in one call make one notice, not two.
    EXPECT_THAT(Told([&] { WinSetWindowPos(frame, 0, 10, 20, 300, 200, SWP_MOVE | SWP_SIZE); }),
                ElementsAre(N("placed", frame)));
    // A change of order is reported for the parent whose children were rearranged, here the
    // desktop, not for the window that moved.
    EXPECT_THAT(Told([&] { WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER); }),
                ElementsAre(N("z-order", HWND_DESKTOP)));
    // The step before put the frame at the bottom, so giving its client the focus first raises the
    // frame and then activates it.
    EXPECT_THAT(Told([&] { WinSetFocus(HWND_DESKTOP, client); }),
                ElementsAre(N("z-order", HWND_DESKTOP), Active(frame, client)));
    EXPECT_THAT(Told([&] { WinSetWindowText(frame, "renamed"); }), ElementsAre(N("look", frame)));
    // The children go first (the focus with them); the next frame down becomes active once the
    // window has left.
    EXPECT_THAT(Told([&] { WinDestroyWindow(frame); }),
                ElementsAre(N("destroyed", client), Active(frame, 0), N("destroyed", frame),
                            Active(below, below)));
    // `below` became active in the step before, so this asks for what is already so.
    EXPECT_THAT(Told([&] { WinSetActiveWindow(HWND_DESKTOP, below); }), IsEmpty())
        << "nothing changed, nothing told";

    // The recorder itself still exists and Told still reads it; only the registration is gone.
    win::host::SetDisplayDriver(nullptr);
    EXPECT_THAT(Told([&] { Frame("unseen"); }), IsEmpty());
}

// The rows share four controls and run in order: "list dropped again" is silent only because the
// row before has dropped the list, and the same holds for the record and scroll rows.
TEST_F(DisplayDriver, IsToldWhenAControlShowsSomethingElse)
{
    HWND frame = Frame("page", kTestClient);
    HWND box = Child(frame, WC_BUTTON, 1, WS_VISIBLE | BS_AUTOCHECKBOX);
    HWND list = Child(frame, WC_COMBOBOX, 2, WS_VISIBLE | CBS_DROPDOWNLIST);
    HWND book = Child(frame, WC_NOTEBOOK, 3);
    HWND container = Child(frame, WC_CONTAINER, 4);

    struct Case {
        const char *change;
        std::function<void()> act;
        HWND told; // 0: nothing is told
    } cases[] = {
        {"check state set", [&] { WinSendMsg(box, BM_SETCHECK, MP(1), 0); }, box},
        {"check box clicked", [&] { win::host::Click(box); }, box},
        {"list item added", [&] { WinSendMsg(list, LM_INSERTITEM, MP(0), MPFROMP("F12")); }, list},
        {"list item selected", [&] { WinSendMsg(list, LM_SELECTITEM, MP(0), MP(TRUE)); }, list},
        {"list dropped", [&] { win::host::DropList(list, true); }, list},
        {"list dropped again", [&] { win::host::DropList(list, true); }, 0},
        {"list picked", [&] { win::host::PickListItem(list, 0); }, list},
        {"page inserted", [&] { WinSendMsg(book, BKM_INSERTPAGE, 0, MPFROM2SHORT(BKA_MAJOR, BKA_LAST)); }, book},
        {"records set", [&] { win::host::SetContainerRecords(container, {{7, "Editor", "program"}, {8, "Mail", "program"}}); }, container},
        {"record selected", [&] { win::host::SelectRecord(container, 0); }, container},
        {"same record selected", [&] { win::host::SelectRecord(container, 0); }, 0},
        {"scrolled", [&] { win::host::ScrollToRecord(container, 1); }, container},
        {"scrolled where it is", [&] { win::host::ScrollToRecord(container, 1); }, 0},
    };
    for (const Case &row : cases) {
        std::vector<std::string> told = Told(row.act);
        // A change must give exactly one notice, for the control itself; a second notice or one
        // for the frame would fail the row.
        if (row.told)
            EXPECT_THAT(told, ElementsAre(N("look", row.told))) << row.change;
        else
            EXPECT_THAT(told, IsEmpty()) << row.change;
    }

    // The page is the one the "page inserted" row made, so this part depends on the table having
    // run.
    ULONG page = LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
    EXPECT_THAT(Told([&] { WinSendMsg(book, BKM_TURNTOPAGE, MP(page), 0); }),
                ElementsAre(N("look", book)));
    EXPECT_THAT(Told([&] { WinSendMsg(book, BKM_SETTABTEXT, MP(page), MPFROMP("~Folder")); }),
                ElementsAre(N("look", book)));
    // The notebook holds one page, so an id 99 higher names none.
    EXPECT_THAT(Told([&] { WinSendMsg(book, BKM_SETTABTEXT, MP(page + 99), MPFROMP("x")); }),
                IsEmpty())
        << "a message that fails changes nothing";
}

} // namespace
