// Where frames lie: the place the program gives a frame is where it shows, wholly on the screen;
// where the user then moves or sizes it is what the program reads back; a frame opened from a
// record opens beside it. And the selected record's long title, shown whole.
#include <gtest/gtest.h>

#include "headless_session.h"
#include "screen/layout_sizes.h"
#include "screen/placement.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;
using screen::Rect;

// The frame opened when a record is opened (a folder window's), and where it should open then.
HWND g_opened = 0;
// The procedure OpeningFolder took the place of. A test sets it when it subclasses its folder,
// since a window procedure has no fixture to keep it in.
PFNWP g_folderProc = nullptr;

// Stands in for a program that opens a window for a record: CN_ENTER makes a frame and goes no
// further, and the other messages pass to the former procedure.
MRESULT OpeningFolder(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == CN_ENTER) {
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        // Made while the record's opening is still being handled. The tests expect such a frame
        // beside its record, and one made at another time to cascade.
        g_opened = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, "Opened", 0,
                                      0, 0, nullptr);
        return 0;
    }
    return g_folderProc(hwnd, msg, mp1, mp2);
}

class PlacesOnScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        // A global outlives the test that set it, so an earlier test's frame must not pass for one
        // opened in this test.
        g_opened = 0;
    }
    void TearDown() override { WinTerminate(hab); }

    // Makes a frame without giving it a place, so the screen chooses one unless the test calls
    // WinSetWindowPos. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    HWND Frame(const char *title, HWND *client = nullptr)
    {
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_CONTAINER, title, 0, 0,
                                        0, client);
        EXPECT_NE(frame, 0u) << title;
        return frame;
    }
    // Where the program reads the frame is, counted from the screen's top left as the screen
    // counts.
    Rect ModelSays(HWND frame)
    {
        SWP swp{};
        EXPECT_TRUE(WinQueryWindowPos(frame, &swp));
        // The model counts y upwards from the screen's bottom to the frame's lower edge. A frame
        // 300 high at 50 on a screen 768 high has its top at 768 - 50 - 300 = 418.
        return screen::TurnedOver({swp.x, swp.y, swp.cx, swp.cy}, x.backend->ScreenSize().cy);
    }
    Rect Shown(HWND frame)
    {
        x.Settle();
        // Settles first, so this is the place after all changes so far. A frame not shown fails
        // the test and gives an empty rectangle, which lets the test run on.
        auto placed = x.backend->Placed(frame);
        EXPECT_TRUE(placed) << "frame " << frame << " is not shown";
        return placed.value_or(Rect{});
    }
    // Finds the first item of a kind; an index below 0, the default, accepts any.
    std::optional<DisplayItem> Item(HWND frame, ItemKind kind, LONG index = -1)
    {
        return x.FindItem(frame, [&](const DisplayItem &i) {
            return i.kind == kind && (index < 0 || i.index == index);
        });
    }
    void Drag(screen::Point from, screen::Point to)
    {
        x.MoveTo(from);
        // The long delay keeps this press from counting as the second half of a double-click.
        x.Button(1, true, 600);
        // The pointer passes through the halfway point, so the frame has to follow a motion under
        // way as well as the last one.
        x.MoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
        x.MoveTo(to);
        x.Button(1, false);
    }

    wpt::HeadlessSession x;
    HAB hab = 0;
};

TEST_F(PlacesOnScreen, AFrameTheProgramPlacesShowsThereWhollyOnTheScreen)
{
    const int height = x.backend->ScreenSize().cy; // 768
    // SWP lists height before width and y before x, so the first row asks for 400 by 300 at
    // 100,50. At -100, 200 of the 300 rows stay above the bottom, so the frame shrinks to 200. At
    // x 900 only 124 columns are left, so it shrinks to 240 and moves left to 1024 - 240 = 784.
    // The last row's top edge comes out at -1, below the screen, so the height falls to 160 before
    // the frame is moved up; its width becomes 1024 - 10 = 1014.
    const struct {
        const char *name;
        SWP asked;  // x, y from the screen's bottom
        Rect shown; // from its top
    } cases[] = {
        {"room enough", {0, 300, 400, 50, 100, 0, 0, 0, 0}, {100, height - 350, 400, 300}},
        // Made smaller first, then moved, as every frame is fitted.
        {"below the screen's bottom",
         {0, 300, 400, -100, 100, 0, 0, 0, 0},
         {100, height - 200, 400, 200}},
        {"past the right edge", {0, 300, 400, 50, 900, 0, 0, 0, 0}, {784, height - 350, 240, 300}},
        {"taller than the screen", {0, 2000, 400, 0, 10, 0, 0, 0, 0}, {10, 0, 400, height}},
        {"as far off as a number goes",
         {0, 0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF - 1, 10, 0, 0, 0, 0},
         {10, height - 160, 1014, 160}},
    };
    for (const auto &c : cases) {
        HWND frame = Frame(c.name);
        ASSERT_TRUE(WinSetWindowPos(frame, 0, c.asked.x, c.asked.y, c.asked.cx, c.asked.cy,
                                    SWP_MOVE | SWP_SIZE));
        EXPECT_EQ(Shown(frame), c.shown) << c.name;
        EXPECT_EQ(ModelSays(frame), c.shown) << c.name << ": the program reads where it shows";
        // Placed again while it shows.
        ASSERT_TRUE(WinSetWindowPos(frame, 0, 200, 100, 300, 200, SWP_MOVE | SWP_SIZE));
        // The top is at 768 - 100 - 200 = 468, which is height - 300.
        EXPECT_EQ(Shown(frame), (Rect{200, height - 300, 300, 200})) << c.name;
        // Each case starts without the frame of the one before.
        WinDestroyWindow(frame);
    }
}

TEST_F(PlacesOnScreen, WhereTheUserMovesOrSizesAFrameIsWhatTheProgramReads)
{
    HWND frame = Frame("Moved");
    Rect before = Shown(frame);
    // The program gave no place, so the one the screen chose must have been written back to the
    // model.
    EXPECT_EQ(ModelSays(frame), before) << "placed by the screen, and told";

    auto bar = Item(frame, ItemKind::TitleBar);
    ASSERT_TRUE(bar);
    // Held by the middle of its title bar, the frame moves by as much as the pointer does, here 60
    // right and 40 down, and keeps its size.
    screen::Point grab = x.ScreenPoint(frame, *bar);
    Drag(grab, {grab.x + 60, grab.y + 40});
    Rect dragged = {before.x + 60, before.y + 40, before.cx, before.cy};
    EXPECT_EQ(Shown(frame), dragged);
    EXPECT_EQ(ModelSays(frame), dragged);

    // By the bottom right corner.
    Drag({dragged.x + dragged.cx - 1, dragged.y + dragged.cy - 1},
         {dragged.x + dragged.cx - 101, dragged.y + dragged.cy - 51});
    // The corner is held by its last pixel, one short of the edge, and let go 101 short of it
    // across and 51 down, so the frame loses 100 and 50. The top left corner stays where it was.
    Rect sized = {dragged.x, dragged.y, dragged.cx - 100, dragged.cy - 50};
    EXPECT_EQ(Shown(frame), sized);
    EXPECT_EQ(ModelSays(frame), sized);

    // By a window manager.
    x.screen->Moved(frame, 30, 20);
    // These two calls report what has already happened to the window, so the screen must take the
    // new place and size over and not restore its own.
    x.screen->Resized(frame, {333, 222});
    EXPECT_EQ(ModelSays(frame), (Rect{30, 20, 333, 222}));
    // Looking the item up settles the screen first, which is when an older size would be put back.
    // Items are counted from their window's corner, hence 0,0.
    EXPECT_EQ(Item(frame, ItemKind::Frame)->rect, (Rect{0, 0, 333, 222})) << "and not set back";
}

TEST_F(PlacesOnScreen, AGivenSizeStaysWhenWhatTheFrameHoldsGrows)
{
    HWND client = 0;
    HWND given = Frame("Given", &client);
    // Only this frame is given a size; the other one keeps the size the screen works out from its
    // contents.
    ASSERT_TRUE(WinSetWindowPos(given, 0, 40, 100, 400, 250, SWP_MOVE | SWP_SIZE));
    HWND growing = 0;
    HWND own = Frame("Its own size", &growing);
    Rect ownBefore = Shown(own);
    // Both places are read before any records are added, as the comparisons below need the state
    // from before.
    Rect givenBefore = Shown(given);
    std::vector<win::host::ContainerRecord> many;
    for (ULONG id = 1; id <= 60; ++id)
        many.push_back({id, "Object " + std::to_string(id), "object"});
    ASSERT_TRUE(win::host::SetContainerRecords(client, many));
    ASSERT_TRUE(win::host::SetContainerRecords(growing, many));
    EXPECT_EQ(Shown(given), givenBefore);
    EXPECT_GT(Shown(own).cy, ownBefore.cy) << "a frame nobody sized grows with its records";
    EXPECT_EQ(ModelSays(own), Shown(own));
}

TEST_F(PlacesOnScreen, AFrameOpenedFromARecordOpensBesideItAndTheRecordsInSight)
{
    HWND container = 0;
    HWND folder = Frame("Folder", &container);
    g_folderProc = WinSubclassWindow(folder, OpeningFolder);
    ASSERT_TRUE(win::host::SetContainerRecords(container, {{1, "Projects", "folder"},
                                                           {2, "Letters", "folder"},
                                                           {3, "Games", "folder"},
                                                           {4, "Notes", "object"}}));
    // Over the screen's left side, as a desktop's icons lie in its top left corner.
    ASSERT_TRUE(WinSetWindowPos(folder, 0, 0, 0, 600, 768, SWP_MOVE | SWP_SIZE));
    // Records lie relative to the folder's window, so they are turned into screen positions to be
    // compared with the opened frame.
    std::vector<Rect> icons;
    for (LONG index = 0; index < 4; ++index) {
        auto record = Item(folder, ItemKind::Record, index);
        ASSERT_TRUE(record);
        screen::Point at = x.backend->ToScreen(folder, {record->rect.x, record->rect.y});
        icons.push_back({at.x, at.y, record->rect.cx, record->rect.cy});
    }
    // Four pixels inside the second record, "Letters", so there are neighbours on display that the
    // new frame could cover.
    screen::Point first = {icons[1].x + 4, icons[1].y + 4};
    x.Click(first);
    // The second press comes 53 ticks after the first at the same point, near enough to make a
    // double-click.
    x.Click(first, 1, 50);
    ASSERT_NE(g_opened, 0u) << "the double-click opened nothing";
    Rect opened = Shown(g_opened);
    // Two rectangles overlap when, across and down, each starts before the other ends. Edges that
    // only touch do not count: a frame may start at 96 beside an icon that ends there.
    for (const Rect &icon : icons)
        EXPECT_FALSE(opened.x < icon.x + icon.cx && icon.x < opened.x + opened.cx &&
                     opened.y < icon.y + icon.cy && icon.y < opened.y + opened.cy)
            << "the icon at " << icon.x << "," << icon.y << " is covered";
    EXPECT_EQ(ModelSays(g_opened), opened);

    // Another frame made afterwards, not opened from a record, cascades as before.
    HWND later = Frame("Later");
    // The cascade's first step is still free: the folder was given its place before it was first
    // shown, and the opened frame went beside its record.
    EXPECT_EQ(Shown(later).x, screen::CascadePoint(0).x);
}

TEST_F(PlacesOnScreen, AFrameTheProgramOpensCascadesClearOfTheDesktopsIcons)
{
    HWND icons = 0;
    HWND desktop = Frame("Desktop", &icons);
    ASSERT_TRUE(win::host::SetContainerRecords(
        icons, {{1, "Projects", "folder"}, {2, "Letters", "folder"}, {3, "Notes", "object"}}));
    // Only the stacking order changes here; without the move and size flags the four zeros are
    // ignored.
    ASSERT_TRUE(WinSetWindowPos(desktop, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    ASSERT_TRUE(win::host::SetBottomWindow(desktop));
    x.Settle();
    // Grows to the right and bottom edges of the furthest records, while its own corner stays at
    // 0,0.
    Rect covered = {};
    for (LONG index = 0; index < 3; ++index) {
        auto record = Item(desktop, ItemKind::Record, index);
        ASSERT_TRUE(record);
        covered.cx = std::max(covered.cx, record->rect.x + record->rect.cx);
        covered.cy = std::max(covered.cy, record->rect.y + record->rect.cy);
    }
    // Opened by a command, from no icon: each of the cascade's steps lies right of the icons.
    for (const char *title : {"First", "Second"}) {
        // The first frame is still open when the second is made, so the two lie on different steps
        // of the cascade.
        Rect shown = Shown(Frame(title));
        EXPECT_GE(shown.x, covered.cx) << title << " covers the desktop's icons";
        // Starting above the icons' lower edge shows that the frame was moved to their right and
        // not down past them.
        EXPECT_LT(shown.y, covered.cy) << title << " went below the icons instead";
    }
}

// PlaceBeside works from its arguments alone, so this test needs neither a session nor the
// fixture.
TEST(WindowPlacement, AFrameOpensBesideItsIconWhereThereIsRoom)
{
    const screen::Size screenSize = {1024, 768};
    const screen::Size folder = {520, 360}, large = {700, 700};
    // A gap of 8 is kept: to the right, 8 + 88 + 8 = 104; to the left, 900 - 8 - 520 = 372. A
    // frame too low moves up to 768 - 360 = 408. An icon at 480 leaves neither side 520 wide, so
    // the frame goes below at 8 + 57 + 8 = 73, or above at 700 - 8 - 360 = 332. The large frame
    // fits nowhere: it goes right, where 1024 - 496 = 528 columns are left, and is narrowed to
    // that.
    const struct {
        const char *name;
        Rect icon;
        screen::Size size;
        Rect placed;
    } cases[] = {
        {"right of it", {8, 8, 88, 57}, folder, {104, 8, 520, 360}},
        {"left of it, by the right edge", {900, 100, 88, 57}, folder, {372, 100, 520, 360}},
        {"its top moved up to fit", {900, 700, 88, 57}, folder, {372, 408, 520, 360}},
        {"below it, in a narrow middle", {480, 8, 88, 57}, folder, {480, 73, 520, 360}},
        {"above it, at the bottom of a narrow middle",
         {480, 700, 88, 57},
         folder,
         {480, 332, 520, 360}},
        {"smaller where the most room is rather than over it",
         {400, 300, 88, 57},
         large,
         {496, 68, 528, 700}},
    };
    for (const auto &c : cases) {
        Rect placed = screen::PlaceBeside(c.icon, c.size, screenSize);
        EXPECT_EQ(placed, c.placed) << c.name;
        // The same overlap test as for the opened folder, so a wrong expectation in the table
        // cannot hide a covered icon.
        EXPECT_FALSE(placed.x < c.icon.x + c.icon.cx && c.icon.x < placed.x + placed.cx &&
                     placed.y < c.icon.y + c.icon.cy && c.icon.y < placed.y + placed.cy)
            << c.name << ": the icon is covered";
    }
    // No side has room for a frame that still shows something: over the icon, on the screen.
    EXPECT_EQ(screen::PlaceBeside({100, 100, 88, 57}, {300, 200}, {300, 200}),
              (Rect{60, 40, 240, 160}));
}

TEST_F(PlacesOnScreen, TheSelectedRecordsLongTitleShowsWholeBelowItsIcon)
{
    const std::string longTitle = "Quarterly reports of the northern office, with every appendix, "
                                  "the minutes of each meeting and the letters that followed them";
    HWND container = 0;
    HWND folder = Frame("Folder", &container);
    ASSERT_TRUE(win::host::SetContainerRecords(
        container, {{1, longTitle, "object"}, {2, "Short", "object"}, {3, "Third", "object"}}));
    ASSERT_TRUE(Item(folder, ItemKind::Record, 0));
    EXPECT_FALSE(Item(folder, ItemKind::RecordLabel)) << "nothing selected";

    // Index 1 is "Short": being selected is not enough for a label, the title must also be too
    // long for its cell.
    ASSERT_TRUE(win::host::SelectRecord(container, 1));
    EXPECT_FALSE(Item(folder, ItemKind::RecordLabel)) << "a title that fits is not grown";

    ASSERT_TRUE(win::host::SelectRecord(container, 0));
    auto label = Item(folder, ItemKind::RecordLabel);
    ASSERT_TRUE(label) << "the long title is not shown whole";
    DisplayItem record = *Item(folder, ItemKind::Record, 0);
    EXPECT_EQ(label->text, longTitle);
    // The label carries the index and id of its record, not ones of its own.
    EXPECT_EQ(label->index, 0);
    EXPECT_EQ(label->id, 1u);
    EXPECT_EQ(label->rect.y, record.rect.y + screen::kRecordTitleTop) << "below the icon";
    // What the cell has below the icon is its room for a title; the grown label must be at least
    // three times as high.
    EXPECT_GE(label->rect.cy, 3 * (record.rect.cy - screen::kRecordTitleTop))
        << "wrapped to more lines";
    // Painted below the cell, in the selection's dark blue.
    screen::Point inside = {label->rect.x + 1, label->rect.y + label->rect.cy - 2};
    // Makes sure the point lies below the record's own cell, so that the colour found there is the
    // label's.
    ASSERT_GT(inside.y, record.rect.y + record.rect.cy);
    // Red is in the upper byte and blue in the lowest. If there is no pixel to read, white stands
    // in and fails the check, since its red is 0xFF and not below 0x40.
    unsigned long pixel = x.backend->Pixel(folder, inside.x, inside.y).value_or(0xFFFFFF);
    EXPECT_TRUE((pixel >> 16) < 0x40 && (pixel & 0xFF) > 0x60) << std::hex << pixel;

    // A click on the grown title is a click on its record: a double-click there opens it.
    g_folderProc = WinSubclassWindow(folder, OpeningFolder);
    screen::Point on = x.ScreenPoint(folder, *label);
    // The height is that of the point checked above, turned into a screen position; the label's
    // middle is kept across.
    on.y = x.backend->ToScreen(folder, {0, inside.y}).y; // where no record lies
    // The long delay makes this the first click of a new pair, and the short one below completes
    // the double-click.
    x.Click(on, 1, 600);
    x.Click(on, 1, 50);
    EXPECT_NE(g_opened, 0u);
    // The clicks fell below the cell, yet record 0 stays selected: they counted as clicks on it
    // and not on empty space.
    EXPECT_EQ(win::host::QueryContainer(container)->selection, 0);
}

} // namespace
