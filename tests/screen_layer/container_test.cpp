// A folder window on the screen: its records drawn as icons, clicked, double-clicked, opened
// with Enter, and their pop-up menu.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "headless_session.h"
#include "screen/layout_sizes.h"
#include "screen/record_grid.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

// What the frame, the container's owner, heard.
struct Heard {
    USHORT code = 0; // CN_* for WM_CONTROL, 0 for WM_COMMAND
    ULONG record = 0;
    // The notification's fKey as sent: 1 when a key asked, 0 for the pointer, and the key's code
    // with CN_CHARACTER.
    ULONG byKey = 0;
    // The id of the picked menu item; 0 for a WM_CONTROL.
    USHORT command = 0;
};
// Global, as a window procedure is a plain function that knows no fixture; SetUp empties it.
std::vector<Heard> g_heard;
// The frame's procedure from before the subclassing, which gets what ListeningFrame passes on.
PFNWP g_frameProc = nullptr;
// Set by a test to have the frame close itself while it is still handling CN_ENTER.
bool g_closeOnEnter = false;

// Picks are heard by id, while openPath and highlight count positions from 0: "Open as" is
// position 1, and "Program" in its submenu is position 1 with the id 22.
const std::vector<win::host::MenuItem> kMenu = {
    {10, "Open", {}},
    {0, "Open as", {{21, "Settings", {}}, {22, "Program", {}}}},
    {30, "Delete", {}},
};

// Notes what the frame is told and then hands it to the former procedure. A CN_CONTEXTMENU is
// answered with kMenu, whose pick comes back here as a WM_COMMAND.
MRESULT ListeningFrame(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL) {
        const auto *notify = static_cast<const NOTIFYRECORDENTER *>(mp2);
        // Noted before anything is done about it, so the CN_ENTER that closes the window is in the
        // list too.
        g_heard.push_back({SHORT2FROMMP(mp1), notify->ulRecordId, notify->fKey, 0});
        if (SHORT2FROMMP(mp1) == CN_CONTEXTMENU)
            win::host::PopupMenu(hwnd, kMenu);
        if (SHORT2FROMMP(mp1) == CN_ENTER && g_closeOnEnter) {
            // As the class closes the folder window it was opened from.
            WinSendMsg(hwnd, WM_CLOSE, 0, 0);
            // The window may be gone after WM_CLOSE, so its handle is not passed on to the former
            // procedure.
            return 0;
        }
    } else if (msg == WM_COMMAND) {
        g_heard.push_back({0, 0, 0, SHORT1FROMMP(mp1)});
    }
    return g_frameProc(hwnd, msg, mp1, mp2);
}

// A folder window with three records, whose frame reports to g_heard. Tests name records by
// position, 0 to 2, but notifications carry their ids, 101 to 103, so a click on record 1 is heard
// as 102.
class FolderOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The globals outlive a test, so each test starts by putting them back.
        g_heard.clear();
        g_closeOnEnter = false;
        hab = WinInitialize(0);
        ULONG flags = FCF_TITLEBAR;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Folder", 0, 0,
                                   0, &container);
        ASSERT_NE(frame, 0u);
        g_frameProc = WinSubclassWindow(frame, ListeningFrame);
        ASSERT_NE(g_frameProc, nullptr);
        ASSERT_TRUE(win::host::SetContainerRecords(
            container,
            {{101, "Tessik", "program"}, {102, "Letters", "folder"}, {103, "Notes", "object"}}));
        // Once the last record is drawn the others are too, and the tests can take their places
        // from the display list.
        ASSERT_TRUE(x.Holds([&] { return Record(2).has_value(); }));
    }
    void TearDown() override { WinTerminate(hab); }

    // Finds the record among the items drawn, so one scrolled out of sight gives nullopt although
    // the container still holds it.
    std::optional<DisplayItem> Record(LONG index)
    {
        return x.FindItem(frame, [&](const DisplayItem &i) {
            return i.kind == ItemKind::Record && i.index == index;
        });
    }
    // The record has to be drawn at the time of the call.
    screen::Point At(LONG index) { return x.ScreenPoint(frame, *Record(index)); }
    // The position of the selected record, or -1 for none.
    LONG Selection() { return win::host::QueryContainer(container)->selection; }
    // The pop-up menu is a child of the desktop, not of the frame; 0 when none is open.
    HWND Menu()
    {
        for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
            if (win::host::QueryWindowInfo(hwnd)->className == WC_MENU)
                return hwnd;
        return 0;
    }
    // The items of an open submenu are found through the same window as those of the menu, so
    // finding one also tells that its submenu is open.
    std::optional<DisplayItem> MenuItem(HWND menu, const std::string &text)
    {
        return x.FindItem(menu, [&](const DisplayItem &i) {
            return i.kind == ItemKind::MenuItem && i.text == text;
        });
    }

    wpt::HeadlessSession x;
    HAB hab = 0;
    HWND frame = 0, container = 0;
};

TEST_F(FolderOnScreen, RecordsShowTheirTitlesAndIcons)
{
    EXPECT_EQ(Record(0)->text, "Tessik");
    EXPECT_EQ(Record(0)->text2, "program");
    EXPECT_EQ(Record(1)->text2, "folder");
    EXPECT_EQ(Record(2)->id, 103u);
    // The icon is drawn: the middle of its square is not the container's white.
    const DisplayItem folder = *Record(1);
    // The icon's square starts 2 pixels below the top of the record's rectangle and is centred
    // across it, so this is the middle of the square.
    EXPECT_NE(x.backend->Pixel(frame, folder.rect.x + folder.rect.cx / 2,
                               folder.rect.y + 2 + screen::kIconSize / 2),
              0xFFFFFFu);
}

TEST_F(FolderOnScreen, ARecordInUseLooksSoUntilItIsNoLongerAndKeepsItsSelection)
{
    // Selected first, to show that the in-use state is added to the selection and taken away
    // without touching it.
    ASSERT_TRUE(win::host::SelectRecord(container, 0));
    const DisplayItem before = *Record(0);
    // A point of the icon's square that the program icon leaves white.
    const int px = before.rect.x + (before.rect.cx - screen::kIconSize) / 2 + 2;
    // Near the lower left corner of the square, 2 pixels in and 3 up. If the record were 80 wide
    // and the icon 32, the point would lie (80 - 32) / 2 + 2 = 26 from the record's left edge.
    const int py = before.rect.y + 2 + screen::kIconSize - 3;
    auto plain = x.backend->Pixel(frame, px, py);
    // The comparisons below mean something only if the point is white to begin with.
    ASSERT_EQ(plain, 0xFFFFFFu);

    ASSERT_TRUE(win::host::SetRecordInUse(container, 101, true));
    EXPECT_TRUE(x.Holds([&] { return Record(0)->state & screen::kInUse; }));
    EXPECT_TRUE(Record(0)->state & screen::kSelected);
    EXPECT_FALSE(Record(1)->state & screen::kInUse);
    EXPECT_NE(x.backend->Pixel(frame, px, py), plain) << "the icon does not look in use";

    ASSERT_TRUE(win::host::SetRecordInUse(container, 101, false));
    EXPECT_TRUE(x.Holds([&] { return !(Record(0)->state & screen::kInUse); }));
    // The very colour from before has to come back, so nothing of the in-use look may stay behind.
    EXPECT_EQ(x.backend->Pixel(frame, px, py), plain);
    EXPECT_EQ(Selection(), 0);

    EXPECT_FALSE(win::host::SetRecordInUse(container, 999, true)) << "no such record";
    EXPECT_FALSE(win::host::SetRecordInUse(frame, 101, true)) << "no container";
}

TEST_F(FolderOnScreen, TheWindowGrowsUntilEveryRecordShowsAndLiesWhollyOnTheScreen)
{
    // 30 records fit by growing the window, 200 do not fit on the screen; the two counts take the
    // two ways through the checks below.
    for (ULONG count : {30u, 200u}) {
        std::vector<win::host::ContainerRecord> many;
        for (ULONG id = 1; id <= count; ++id)
            many.push_back({id, "Object " + std::to_string(id), "object"});
        ASSERT_TRUE(win::host::SetContainerRecords(container, many));
        // The window's size follows from the new records, so it is asked for only after the
        // session has settled.
        x.Settle();
        auto window = x.backend->Placed(frame);
        ASSERT_TRUE(window);
        screen::Size screenSize = x.backend->ScreenSize();
        EXPECT_GE(window->x, 0) << count;
        EXPECT_GE(window->y, 0) << count;
        EXPECT_LE(window->x + window->cx, screenSize.cx) << count;
        EXPECT_LE(window->y + window->cy, screenSize.cy) << count;
        auto bar =
            x.FindItem(frame, [](const DisplayItem &i) { return i.kind == ItemKind::ScrollBar; });
        if (count == 30) {
            ASSERT_TRUE(Record(count - 1));
            const DisplayItem last = *Record(count - 1);
            // Item rectangles are relative to the window, so the bottom of the record is compared
            // with the window's height, not with its place on the screen.
            EXPECT_LE(last.rect.y + last.rect.cy, window->cy) << "the last record shows";
            EXPECT_FALSE(bar) << "nothing to scroll";
            continue;
        }
        EXPECT_EQ(window->y + window->cy, screenSize.cy) << "as tall as the screen lets it be";
        EXPECT_TRUE(bar) << "the rest is scrolled to";
        // What is out of sight is not painted: the records drawn are those of the rows that
        // begin in the window.
        LONG drawn = 0;
        // Nothing has been scrolled, so the drawn records start at 0 and the first one missing
        // gives their number.
        while (Record(drawn))
            ++drawn;
        EXPECT_GT(drawn, 30);
        EXPECT_LT(drawn, 200);
        const DisplayItem last = *Record(drawn - 1);
        const screen::Rect all = x.FindItem(frame, [](const DisplayItem &i) {
                                      return i.kind == ItemKind::Container;
                                  })->rect;
        // The last row begins inside the container but may be cut off at its lower edge.
        EXPECT_LT(last.rect.y, all.y + all.cy);
        // The next row would start one gap below this one. If the container ended at 700, a last
        // row ending at 690 would need a gap of at least 10.
        EXPECT_GE(last.rect.y + last.rect.cy + screen::kCellGap, all.y + all.cy)
            << "the next row would begin below the container";
        EXPECT_LE(last.rect.x + last.rect.cx, bar->rect.x) << "no record lies under the bar";
    }
}

TEST_F(FolderOnScreen, AClickSelectsAndOnlyADoubleClickOpens)
{
    const struct {
        const char *name;
        LONG second;                 // the record of the second click
        unsigned long secondDelayMs; // after the first, by the server's clock
        bool opens;
    } cases[] = {
        {"double-click", 1, 40, true},
        {"two clicks too far apart", 1, 700, false},
        {"two clicks on two records", 2, 40, false},
    };
    // The three cases differ only in the second click: near in time on the same record, late on
    // the same record, or near in time on another.
    for (const auto &c : cases) {
        // A click on another record, long after the clicks of an earlier case.
        x.Click(At(0), 1, 600);
        x.Settle();
        // Emptied after the click on record 0 has settled, so that only the pair under test is
        // counted.
        g_heard.clear();
        // The click before was on record 0, and clicks on two records make no double-click, so
        // this one starts a fresh pair.
        x.Click(At(1));
        x.Click(At(c.second), 1, c.secondDelayMs);
        x.Settle();
        if (c.opens) {
            // One notification for the pair: the first click alone is not reported to the frame.
            ASSERT_EQ(g_heard.size(), 1u) << c.name;
            EXPECT_EQ(g_heard[0].code, CN_ENTER) << c.name;
            EXPECT_EQ(g_heard[0].record, 102u) << c.name;
            EXPECT_EQ(g_heard[0].byKey, 0u) << c.name;
        } else {
            EXPECT_TRUE(g_heard.empty()) << c.name;
        }
        // The selection follows the second click whether or not it opens anything.
        EXPECT_EQ(Selection(), c.second) << c.name;
    }
}

TEST_F(FolderOnScreen, EnterOpensTheSelectedRecord)
{
    x.Click(At(2));
    // Enter acts on the selection, so the click has to have taken effect before the key is
    // pressed.
    ASSERT_TRUE(x.Holds([&] { return Selection() == 2; }));
    x.Press(VK_NEWLINE);
    ASSERT_TRUE(x.Holds([&] { return !g_heard.empty(); }));
    EXPECT_EQ(g_heard[0].code, CN_ENTER);
    EXPECT_EQ(g_heard[0].record, 103u);
    EXPECT_EQ(g_heard[0].byKey, 1u);
}

TEST_F(FolderOnScreen, ArrowKeysMoveTheSelectionThroughRowsAndColumns)
{
    std::vector<win::host::ContainerRecord> many;
    for (ULONG id = 1; id <= 12; ++id)
        many.push_back({id, "Object " + std::to_string(id), "object"});
    ASSERT_TRUE(win::host::SetContainerRecords(container, many));
    ASSERT_TRUE(x.Holds([&] { return Record(11).has_value(); }));
    LONG columns = 0;
    // The number of columns depends on the layout, so it is counted: the records with the same y
    // as record 0 make up the first row.
    while (Record(columns) && Record(columns)->rect.y == Record(0)->rect.y)
        ++columns;
    ASSERT_GT(columns, 1);
    ASSERT_LT(columns, 12) << "more than one row";
    x.Click(At(0));
    ASSERT_TRUE(x.Holds([&] { return Selection() == 0; }));

    // With 5 columns the selection goes from 0 to 1, down to 6, left to 5 and up to 0. The last
    // two steps push against the left and upper edges and have to leave it at 0.
    const struct {
        const char *name;
        LONG vkey;
        LONG selection;
    } steps[] = {
        {"Right", VK_RIGHT, 1}, {"Down", VK_DOWN, 1 + columns}, {"Left", VK_LEFT, columns},
        {"Up", VK_UP, 0},       {"Left", VK_LEFT, 0},           {"Up", VK_UP, 0},
    };
    for (const auto &step : steps) {
        x.Press(step.vkey);
        EXPECT_EQ(Selection(), step.selection) << step.name << " to " << step.selection;
    }
    EXPECT_TRUE(g_heard.empty()) << "moving opens nothing";
}

TEST_F(FolderOnScreen, ADoubleClickThatClosesTheFolderWindowLeavesNothingBehind)
{
    g_closeOnEnter = true;
    x.Click(At(0));
    // The second click makes the frame close itself from inside the notification, so the click's
    // handling has to finish with its window already gone.
    x.Click(At(0), 1, 40);
    ASSERT_TRUE(x.Holds([&] { return !WinIsWindow(hab, frame); }));
    // Neither the window on the backend nor its display list may outlive the PM window.
    EXPECT_FALSE(x.backend->Placed(frame));
    EXPECT_TRUE(x.screen->DisplayList(frame).empty());
}

TEST_F(FolderOnScreen, TheRightButtonOpensTheMenuAndAPickIsACommand)
{
    x.Click(At(1), 3);
    // Waits for the item and not just the menu window, as the next click needs the item's place.
    ASSERT_TRUE(x.Holds([&] { return Menu() && MenuItem(Menu(), "Open as"); }));
    HWND menu = Menu();
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].code, CN_CONTEXTMENU);
    EXPECT_EQ(g_heard[0].record, 102u);
    // The right button also selects the record it asks for.
    EXPECT_EQ(Selection(), 1);
    EXPECT_TRUE(x.backend->Placed(menu));

    // An item with a submenu opens it when clicked and sends no command.
    x.Click(x.ScreenPoint(menu, *MenuItem(menu, "Open as")));
    ASSERT_TRUE(x.Holds([&] { return MenuItem(menu, "Program").has_value(); }));
    // openPath holds the position of the item whose submenu is open: 1 for "Open as".
    EXPECT_EQ(win::host::QueryMenu(menu)->openPath, std::vector<LONG>{1});
    // Only the two columns show: nothing is painted beside the shorter one.
    EXPECT_EQ(x.backend->Shape(menu).size(), 2u);
    x.Click(x.ScreenPoint(menu, *MenuItem(menu, "Program")));
    // The second entry is the command; the first is still the CN_CONTEXTMENU that brought the menu
    // up.
    ASSERT_TRUE(x.Holds([&] { return g_heard.size() == 2; }));
    EXPECT_EQ(g_heard[1].command, 22);
    EXPECT_FALSE(WinIsWindow(hab, menu));
    EXPECT_FALSE(x.backend->Placed(menu));
}

TEST_F(FolderOnScreen, EscapeOrAClickElsewherePutsTheMenuAway)
{
    for (bool escape : {true, false}) {
        x.Click(At(0), 3);
        // The menu also has to be placed on the screen before it is put away, so that the click
        // elsewhere meets a menu that shows.
        ASSERT_TRUE(x.Holds([&] { return Menu() != 0 && x.backend->Placed(Menu()); }));
        HWND menu = Menu();
        if (escape)
            x.Press(VK_ESC);
        else
            x.Click({1000, 740}); // the bare screen
        EXPECT_TRUE(x.Holds([&] { return !WinIsWindow(hab, menu); }))
            << (escape ? "Escape" : "a click elsewhere");
    }
    // A pick would have been noted with code 0, so this check rules out a WM_COMMAND in either
    // round.
    for (const Heard &heard : g_heard)
        EXPECT_EQ(heard.code, CN_CONTEXTMENU) << "and no command";
}

TEST_F(FolderOnScreen, ShiftF10AsksForTheMenuOfTheSelectedRecord)
{
    x.Click(At(2));
    ASSERT_TRUE(x.Holds([&] { return Selection() == 2; }));
    // Shift is held down around the whole press of F10, as the container is to see both together.
    x.Key(VK_SHIFT, true);
    x.Press(VK_F10);
    x.Key(VK_SHIFT, false);
    ASSERT_TRUE(x.Holds([&] { return Menu() != 0; }));
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].code, CN_CONTEXTMENU);
    EXPECT_EQ(g_heard[0].record, 103u);
    EXPECT_EQ(g_heard[0].byKey, 1u);
}

TEST_F(FolderOnScreen, F10WithoutShiftAsksForNoMenu)
{
    // A record is selected just as in the Shift+F10 test, which leaves Shift as the only
    // difference.
    x.Click(At(2));
    ASSERT_TRUE(x.Holds([&] { return Selection() == 2; }));
    x.Press(VK_F10);
    EXPECT_EQ(Menu(), 0u);
    EXPECT_TRUE(g_heard.empty()) << "the frame heard " << g_heard.size() << " notifications";
}

TEST_F(FolderOnScreen, TheKeyboardGoesThroughTheMenuAndItsSubmenuAndPicks)
{
    x.Click(At(0));
    ASSERT_TRUE(x.Holds([&] { return Selection() == 0; }));
    // A menu asked for by key opens with an item highlighted, where the arrow keys start from.
    x.Press(VK_CONTEXTMENU);
    ASSERT_TRUE(x.Holds([&] { return Menu() != 0; }));
    HWND menu = Menu();
    EXPECT_EQ(win::host::QueryMenu(menu)->highlight, 0) << "the menu opens on its first item";
    EXPECT_TRUE(x.Holds([&] { return MenuItem(menu, "Open")->state & screen::kSelected; }));
    // Down twice, Up: "Open as"; Right opens its submenu on "Settings", Left closes it again.
    for (LONG vkey : {VK_DOWN, VK_DOWN, VK_UP})
        x.Press(vkey);
    // The highlight goes from 0 to 1 and 2 and back to 1, the position of "Open as".
    ASSERT_TRUE(x.Holds([&] { return win::host::QueryMenu(menu)->highlight == 1; }));
    EXPECT_TRUE(x.Holds([&] { return MenuItem(menu, "Open as")->state & screen::kSelected; }));
    x.Press(VK_RIGHT);
    ASSERT_TRUE(x.Holds([&] { return MenuItem(menu, "Settings").has_value(); }));
    EXPECT_EQ(win::host::QueryMenu(menu)->openPath, std::vector<LONG>{1});
    // The highlight now counts within the submenu, so 0 is "Settings"; when Left closes the
    // submenu it is 1 again, the item it belongs to.
    EXPECT_EQ(win::host::QueryMenu(menu)->highlight, 0);
    x.Press(VK_LEFT);
    ASSERT_TRUE(x.Holds([&] { return !MenuItem(menu, "Settings").has_value(); }));
    EXPECT_EQ(win::host::QueryMenu(menu)->highlight, 1);
    // Enter opens the submenu too; Down and Enter pick "Program".
    for (LONG vkey : {VK_NEWLINE, VK_DOWN, VK_ENTER})
        x.Press(vkey);
    // The first Enter opens the submenu on "Settings", Down goes to "Program", and the second
    // Enter picks it, which puts the whole menu away.
    ASSERT_TRUE(x.Holds([&] { return !WinIsWindow(hab, menu); }));
    ASSERT_EQ(g_heard.size(), 2u);
    EXPECT_EQ(g_heard[1].command, 22);
}

// The empty space beside every record of the container, on the screen.
screen::Point EmptySpace(wpt::HeadlessSession &x, HWND frame)
{
    auto area =
        x.FindItem(frame, [](const DisplayItem &i) { return i.kind == ItemKind::Container; });
    // Four pixels inside the lower right corner: in an area at 0, 300 wide, the point is at 296.
    screen::Point corner = x.backend->ToScreen(
        frame, {area->rect.x + area->rect.cx - 4, area->rect.y + area->rect.cy - 4});
    return corner;
}

// Three ways to ask for the menu without a record. Each has to report record 0, leave nothing
// selected, and tell key from pointer.
TEST_F(FolderOnScreen, TheMenuOfTheEmptySpaceIsAskedForWithNoRecordSelected)
{
    const struct {
        const char *name;
        bool empty; // the container holds no records
        // Called only inside the loop, after the case's records and selection are set up, so the
        // empty space is looked up at that time.
        std::function<void()> ask;
        ULONG byKey;
    } cases[] = {
        {"the right button on the empty space", false, [this] { x.Click(EmptySpace(x, frame), 3); },
         0},
        {"Shift+F10 with nothing selected", false,
         [this] {
             // This click takes away the selection the loop made, so that the key finds none.
             x.Click(EmptySpace(x, frame));
             x.Key(VK_SHIFT, true);
             x.Press(VK_F10);
             x.Key(VK_SHIFT, false);
         },
         1},
        {"the menu key in an empty folder", true, [this] { x.Press(VK_CONTEXTMENU); }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        // Where there are records, one is selected beforehand, so the -1 checked below has to come
        // from the asking itself.
        if (c.empty)
            ASSERT_TRUE(win::host::SetContainerRecords(container, {}));
        else
            ASSERT_TRUE(win::host::SelectRecord(container, 1));
        // The keys go to the window with the focus, and not every case clicks in the container
        // first.
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, container));
        c.ask();
        ASSERT_TRUE(x.Holds([&] { return Menu() != 0; }));
        ASSERT_EQ(g_heard.size(), 1u);
        EXPECT_EQ(g_heard[0].code, CN_CONTEXTMENU);
        EXPECT_EQ(g_heard[0].record, 0u) << "no record";
        EXPECT_EQ(g_heard[0].byKey, c.byKey);
        EXPECT_EQ(Selection(), -1);
        // By key the first item is highlighted; by pointer none is until the pointer reaches one.
        EXPECT_EQ(win::host::QueryMenu(Menu())->highlight, c.byKey ? 0 : -1);
        // The menu has to be gone before the next case, whose wait for a menu would otherwise be
        // met by this one.
        x.Press(VK_ESC);
        ASSERT_TRUE(x.Holds([&] { return Menu() == 0; }));
    }
}

TEST_F(FolderOnScreen, TheDeleteKeyIsLeftToTheOwnerWithTheSelectedRecord)
{
    // With no selection there is no record to name, so the owner hears nothing of the key.
    x.Press(VK_DELETE);
    EXPECT_TRUE(g_heard.empty()) << "nothing is selected";
    x.Click(At(2));
    ASSERT_TRUE(x.Holds([&] { return Selection() == 2; }));
    x.Press(VK_DELETE);
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].code, CN_CHARACTER);
    EXPECT_EQ(g_heard[0].record, 103u);
    EXPECT_EQ(static_cast<LONG>(g_heard[0].byKey), VK_DELETE) << "the key, where a record's";
}

// A submenu opens once the pointer has rested on its item for a moment, and an item beside it
// closes it again; an item passed over on the way opens nothing.
TEST_F(FolderOnScreen, ASubmenuOpensWhenThePointerRestsOnItsItem)
{
    x.Click(At(0), 3);
    ASSERT_TRUE(x.Holds([&] { return Menu() && MenuItem(Menu(), "Open as"); }));
    HWND menu = Menu();
    // Asks anew at each call, as the path changes while the pointer rests.
    auto openPath = [&] { return win::host::QueryMenu(menu)->openPath; };
    // Passed over on the way to "Delete": nothing is due.
    x.MoveTo(x.ScreenPoint(menu, *MenuItem(menu, "Open as")));
    x.MoveTo(x.ScreenPoint(menu, *MenuItem(menu, "Delete")));
    // WaitLimit is the time until something is due. Moving on to "Delete" has dropped the opening
    // that the pass over "Open as" began, so there is none.
    EXPECT_FALSE(x.screen->WaitLimit());
    EXPECT_TRUE(openPath().empty());

    x.MoveTo(x.ScreenPoint(menu, *MenuItem(menu, "Open as")));
    EXPECT_TRUE(openPath().empty()) << "opened at once";
    auto limit = x.screen->WaitLimit();
    ASSERT_TRUE(limit) << "no deadline for the event loop to wake at";
    EXPECT_LE(limit->count(), 1000);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Stands in for an event loop: sleeps until the deadline, then lets the session do what is
    // due. The ten seconds turn a submenu that does not open into a failed check instead of a
    // hang.
    while (openPath().empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(x.screen->WaitLimit().value_or(std::chrono::milliseconds(10)));
        x.Settle();
    }
    EXPECT_EQ(openPath(), std::vector<LONG>{1});
    // The deadline is used up once the submenu is open.
    EXPECT_FALSE(x.screen->WaitLimit());
    // Into the submenu it stays open; onto an item beside it, it closes after a moment too.
    ASSERT_TRUE(x.Holds([&] { return MenuItem(menu, "Program").has_value(); }));
    x.MoveTo(x.ScreenPoint(menu, *MenuItem(menu, "Program")));
    // Moving within the open submenu sets no deadline that would close it.
    EXPECT_FALSE(x.screen->WaitLimit());
    x.MoveTo(x.ScreenPoint(menu, *MenuItem(menu, "Open")));
    // Leaving for "Open" does set one, and the submenu stays until it has passed.
    ASSERT_TRUE(x.screen->WaitLimit());
    until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!openPath().empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(x.screen->WaitLimit().value_or(std::chrono::milliseconds(10)));
        x.Settle();
    }
    EXPECT_TRUE(openPath().empty());
    // The one entry is the CN_CONTEXTMENU from the right click at the start.
    EXPECT_TRUE(g_heard.size() == 1) << "a rest picked something";
}

} // namespace

// A folder of more records than its window shows: it scrolls by whole rows.
class LargeFolderOnScreen : public FolderOnScreen {
  protected:
    // Far more than the window can show. The ids run from 1, so the record at position 0 has the
    // id 1.
    static constexpr ULONG kCount = 200;

    void SetUp() override
    {
        FolderOnScreen::SetUp();
        // A failed ASSERT in the base class's SetUp returns only from that function, so this one
        // has to stop by itself.
        if (HasFatalFailure())
            return;
        std::vector<win::host::ContainerRecord> many;
        for (ULONG id = 1; id <= kCount; ++id)
            many.push_back({id, "Object " + std::to_string(id), "object"});
        ASSERT_TRUE(win::host::SetContainerRecords(container, many));
        // A drawn thumb shows that the new records are laid out with their scroll bar. The columns
        // are counted after that, as the bar takes some of the width.
        ASSERT_TRUE(x.Holds([&] { return Item(ItemKind::Thumb).has_value(); }));
        columns = 0;
        while (Record(columns) && Record(columns)->rect.y == Record(0)->rect.y)
            ++columns;
        ASSERT_GT(columns, 1);
    }

    std::optional<DisplayItem> Item(ItemKind kind)
    {
        return x.FindItem(frame, [&](const DisplayItem &i) { return i.kind == kind; });
    }
    // The first record drawn, which starts the top row shown.
    LONG FirstDrawn()
    {
        // Relies on the records being listed in the order of their positions; -1 when none is
        // drawn.
        auto first =
            x.FindItem(frame, [](const DisplayItem &i) { return i.kind == ItemKind::Record; });
        return first ? first->index : -1;
    }
    // Whether the record is drawn wholly inside the container.
    bool WhollyInSight(LONG index)
    {
        // A record in a row cut off by the lower edge is drawn, yet does not count as in sight
        // here.
        auto record = Record(index);
        screen::Rect all = Item(ItemKind::Container)->rect;
        return record && record->rect.y >= all.y &&
               record->rect.y + record->rect.cy <= all.y + all.cy;
    }
    int ThumbY() { return Item(ItemKind::Thumb)->rect.y; }

    LONG columns = 0;
};

TEST_F(LargeFolderOnScreen, TheWheelScrollsByRowsUpToEitherEnd)
{
    // The wheel acts where the pointer is, so it is brought over the records first.
    x.MoveTo(At(0));
    int thumb = ThumbY();
    x.Wheel(1);
    EXPECT_EQ(FirstDrawn(), columns) << "one row a step";
    EXPECT_GT(ThumbY(), thumb);
    x.Wheel(2);
    // One row from before and two more make three; the ten steps back then pass the top and stop
    // at row 0.
    EXPECT_EQ(FirstDrawn(), 3 * columns);
    x.Wheel(-10);
    EXPECT_EQ(FirstDrawn(), 0) << "no further than the top";
    EXPECT_EQ(ThumbY(), thumb);
    // More steps than there are records, so only the lower end can stop it.
    x.Wheel(1000);
    EXPECT_TRUE(WhollyInSight(kCount - 1)) << "down to the last row and no further";
    LONG bottom = FirstDrawn();
    x.Wheel(1);
    EXPECT_EQ(FirstDrawn(), bottom);
    screen::Rect trough = Item(ItemKind::ScrollBar)->rect, thumbAt = Item(ItemKind::Thumb)->rect;
    EXPECT_EQ(thumbAt.y + thumbAt.cy, trough.y + trough.cy) << "the thumb at the bottom";
    EXPECT_EQ(Selection(), -1) << "scrolling selects nothing";
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(LargeFolderOnScreen, AClickInTheTroughTurnsAPageAndTheThumbIsDragged)
{
    screen::Rect trough = Item(ItemKind::ScrollBar)->rect;
    // Two pixels above the trough's lower end, below the thumb, where a click turns a page down.
    screen::Point bottom =
        x.backend->ToScreen(frame, {trough.x + trough.cx / 2, trough.y + trough.cy - 2});
    x.Click(bottom);
    LONG page = FirstDrawn();
    EXPECT_GT(page, columns) << "more than a row";
    // `page` begins the top row, so the record before it ended the row just above, which may no
    // longer be drawn.
    EXPECT_FALSE(Record(page - 1)) << "the rows seen before are gone";
    // The delay keeps the clicks in the trough from making a double-click.
    x.Click(bottom, 1, 600);
    // A second page is as long as the first, so the top record is now twice as far down.
    EXPECT_EQ(FirstDrawn(), 2 * page);
    screen::Point top = x.backend->ToScreen(frame, {trough.x + trough.cx / 2, trough.y + 1});
    x.Click(top, 1, 600);
    EXPECT_EQ(FirstDrawn(), page);

    // The thumb dragged to the bottom of the trough, and back to the top.
    DisplayItem thumb = *Item(ItemKind::Thumb);
    screen::Point grab = x.ScreenPoint(frame, thumb);
    x.MoveTo(grab);
    x.Button(1, true, 600);
    // The whole height of the trough is more than the thumb can travel, so the drag has to stop at
    // the end, here and on the way back up.
    x.MoveTo({grab.x, grab.y + trough.cy});
    EXPECT_TRUE(WhollyInSight(kCount - 1));
    x.MoveTo({grab.x, grab.y - trough.cy});
    EXPECT_EQ(FirstDrawn(), 0);
    x.Button(1, false);
    x.MoveTo({grab.x, grab.y + trough.cy}); // the button is up: nothing scrolls
    EXPECT_EQ(FirstDrawn(), 0);
}

TEST_F(LargeFolderOnScreen, KeysMoveTheSelectionAndTheRecordsScrollToKeepItInSight)
{
    x.Click(At(0));
    ASSERT_TRUE(x.Holds([&] { return Selection() == 0; }));
    LONG last = kCount - 1;
    // The position of a record by its row and column: with 6 columns, row 2 and column 1 give 13.
    auto grid = [&](LONG row, LONG column) { return row * columns + column; };
    // A page is the number of rows wholly in sight, counted before anything scrolls.
    LONG pageRows = 0; // the rows in sight whole
    while (WhollyInSight(grid(pageRows, 0)))
        ++pageRows;
    ASSERT_GT(pageRows, 2);
    // With 6 columns and 5 rows to a page, Page Down goes from 1 to 31, End to 199 and Up from
    // there to 193. Page Up at the top stays at 1 and does not jump to 0, while Page Down at the
    // bottom stays at the last record.
    const struct {
        const char *name;
        LONG vkey;
        std::function<LONG()> selection;
    } steps[] = {
        {"Right", VK_RIGHT, [&] { return 1; }},
        {"End", VK_END, [&] { return last; }},
        {"Home", VK_HOME, [&] { return 0; }},
        {"Right", VK_RIGHT, [&] { return 1; }},
        {"Page Down", VK_PAGEDOWN, [&] { return grid(pageRows, 1); }},
        {"Page Up", VK_PAGEUP, [&] { return 1; }},
        {"Page Up at the top", VK_PAGEUP, [&] { return 1; }},
        {"End", VK_END, [&] { return last; }},
        {"Page Down at the bottom", VK_PAGEDOWN, [&] { return last; }},
        {"Up", VK_UP, [&] { return last - columns; }},
        {"Home", VK_HOME, [&] { return 0; }},
    };
    for (const auto &step : steps) {
        x.Press(step.vkey);
        LONG now = Selection();
        EXPECT_EQ(now, step.selection()) << step.name;
        // Whatever the key, the record it selects has to be scrolled wholly into sight.
        EXPECT_TRUE(WhollyInSight(now)) << step.name << ": record " << now;
    }
    // Down, row by row, past the last row in sight: the rows follow.
    for (LONG row = 1; row <= pageRows + 2; ++row) {
        x.Press(VK_DOWN);
        ASSERT_EQ(Selection(), grid(row, 0));
        EXPECT_TRUE(WhollyInSight(grid(row, 0))) << "row " << row;
    }
    // The loop ends on row pageRows + 2. With 5 rows in sight that is row 7, and rows 3 to 7 are
    // the least scrolling that shows it.
    EXPECT_EQ(FirstDrawn(), grid(3, 0)) << "scrolled no more than needed";
    EXPECT_TRUE(g_heard.empty()) << "moving opens nothing";
}

TEST_F(LargeFolderOnScreen, EnterAndTheMenuKeyBringTheSelectionBackIntoSight)
{
    x.Click(At(0));
    x.MoveTo(At(0));
    // The wheel scrolls without touching the selection, so record 0 stays selected out of sight.
    x.Wheel(1000);
    ASSERT_FALSE(Record(0)) << "the selection scrolled out of sight";
    x.Press(VK_CONTEXTMENU);
    ASSERT_TRUE(x.Holds([&] { return Menu() != 0; }));
    EXPECT_TRUE(WhollyInSight(0));
    // The menu opens at the record, now in sight.
    auto placed = x.backend->Placed(Menu());
    screen::Point record = At(0);
    // The menu is compared with the record's centre, with one pixel left for rounding.
    EXPECT_LE(std::abs(placed->x - record.x), 1);
    EXPECT_LE(std::abs(placed->y - record.y), 1);
}

TEST_F(LargeFolderOnScreen, RecordsReflowToTheWindowsWidthKeepingTheTopRecord)
{
    x.MoveTo(At(0));
    x.Wheel(2);
    LONG top = FirstDrawn();
    screen::Rect window = *x.backend->Placed(frame);
    // Tells the screen session directly that the window is now half as wide, which makes it lay
    // out the records anew.
    x.screen->Resized(frame, {window.cx / 2, window.cy});
    x.Settle();
    LONG narrower = 0;
    // Counts from `top` to the end of its row, which is only part of the row if `top` no longer
    // begins one.
    while (Record(top + narrower) && Record(top + narrower)->rect.y == Record(top)->rect.y)
        ++narrower;
    EXPECT_LT(narrower, columns);
    EXPECT_GE(narrower, 1);
    // With 7 columns the top record is 14; with 3 columns it would stand in the row that begins at
    // 12, so the first record drawn may come before it.
    EXPECT_LE(FirstDrawn(), top);
    EXPECT_TRUE(Record(top).has_value()) << "the record at the top before is still in sight";
    screen::Rect all = Item(ItemKind::Container)->rect;
    EXPECT_LE(all.x + all.cx, window.cx / 2);
    // The scroll bar has moved along with the container's new right edge and still ends flush with
    // it.
    EXPECT_EQ(Item(ItemKind::ScrollBar)->rect.x + screen::kScrollBarWidth, all.x + all.cx);
}
