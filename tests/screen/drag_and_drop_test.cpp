// Icons dragged with the mouse on a headless screen over a screen session: into another folder's
// window or onto a folder's icon they move their object as the move command does; Escape cancels
// a drag; the pointer and an outline show what a drop would do. A click and a double-click stay
// what they were.
#include <memory>
#include <string>

#include "headless_session.h"
#include "screen/screen_session.h"
#include "session.h"
#include "session_fixture.h"
#include "shell/shell_host.h"
#include "win/win_host.h"

namespace wpt {
namespace {

using desktop::screen::ScreenSession;
using screen::DisplayItem;
using screen::ItemKind;
using screen::Point;
using screen::PointerShape;

class DragAndDropTest : public SessionFixture {
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RegisterClassLibrary());
        Create("Clock");
        Create("Sleeper", "EXENAME=sleep;PARAMETERS=30");
        ASSERT_EQ(Run({"create", "WPTessik", "Note", "--in", "Desktop"}).exitCode, 0);
        ASSERT_EQ(Run({"folder", "Games"}).exitCode, 0);
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    // As run starts: the desktop window, and the window of "Programs" opened from its icon.
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(Open({.directory = Dir()}));
        Settle();
        ASSERT_NO_FATAL_FAILURE(OpenFolder("Programs"));
    }
    // A double-click on the folder's icon: its window opens beside the icons.
    void OpenFolder(const std::string &folder)
    {
        Point icon = RecordPoint("Desktop", folder);
        user_.Click(icon, 1, 1000);
        user_.Click(icon, 1, 40);
        Settle();
        ASSERT_TRUE(Frame(folder)) << "the folder's window did not open";
    }
    // As the event loop does after input.
    void Settle()
    {
        screen_->Settle();
        user_.Settle();
    }
    HWND Frame(const std::string &folder) const { return session_->Windows().Frame(folder); }
    std::optional<DisplayItem> Record(const std::string &folder, const std::string &title)
    {
        return user_.FindItem(Frame(folder), [&](const DisplayItem &item) {
            return item.kind == ItemKind::Record && item.text == title;
        });
    }
    Point RecordPoint(const std::string &folder, const std::string &title)
    {
        auto record = Record(folder, title);
        EXPECT_TRUE(record) << title << " shows in no record of " << folder;
        return record ? user_.ScreenPoint(Frame(folder), *record) : Point{};
    }
    // A point of the folder window's container beside every icon, which no other window covers.
    Point Background(const std::string &folder)
    {
        auto container = user_.FindItem(Frame(folder), [](const DisplayItem &item) {
            return item.kind == ItemKind::Container;
        });
        EXPECT_TRUE(container);
        if (!container)
            return {};
        const screen::Rect &r = container->rect;
        return user_.backend->ToScreen(Frame(folder), {r.x + r.cx - 10, r.y + r.cy - 10});
    }
    static std::string FolderOf(const std::string &title)
    {
        auto record = shell::FindObject(title);
        return record ? record->folder : "(gone)";
    }
    // The left button pressed at `from`, the pointer moved on the way and to `to`.
    void Press(Point from)
    {
        user_.MoveTo(from);
        user_.Button(1, true);
    }
    void MoveTo(Point to)
    {
        user_.MoveTo(to);
        Settle();
    }
    void Release()
    {
        user_.Button(1, false);
        Settle();
    }
    void Drag(Point from, Point to)
    {
        Press(from);
        MoveTo({from.x + 20, from.y + 20});
        MoveTo(to);
        Release();
    }
    static std::string BoxText()
    {
        for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
            if (auto box = win::host::QueryMessageBox(hwnd))
                return win::host::QueryWindowInfo(box->text)->text;
        return "";
    }

    HeadlessSession user_;
};

TEST_F(DragAndDropTest, AnIconDroppedInAnotherFoldersWindowOrOnAFoldersIconMovesItsObjectThere)
{
    struct Case {
        const char *title, *from, *into;
        const char *onto; // the icon dropped onto, in the window of `into`; null: beside them
        const char *movedTo;
    } cases[] = {
        {"Note", "Desktop", "Programs", nullptr, "Programs"},
        {"Clock", "Programs", "Desktop", nullptr, "Desktop"},
        {"Sleeper", "Programs", "Desktop", "Games", "Games"},
        {"Clock", "Desktop", "Desktop", "Programs", "Programs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " into " + c.into + (c.onto ? " onto " : "") +
                     (c.onto ? c.onto : ""));
        Drag(RecordPoint(c.from, c.title),
             c.onto ? RecordPoint(c.into, c.onto) : Background(c.into));
        EXPECT_EQ(FolderOf(c.title), c.movedTo);
        EXPECT_EQ(BoxText(), "");
        // The window it left no longer shows it; one that shows its new folder does.
        EXPECT_FALSE(Record(c.from, c.title));
        if (Frame(c.movedTo)) {
            EXPECT_TRUE(Record(c.movedTo, c.title));
        }
    }
    Outcome listed = Run({"list", "Games"});
    EXPECT_TRUE(Contains(listed.out, "Sleeper")) << listed.out;
}

TEST_F(DragAndDropTest, AnIconDroppedInItsOwnWindowStaysWhereItWasPutAlsoAtTheNextRun)
{
    // Where an icon lies in its window: its cell from the top left of the window's icons.
    auto at = [&](const std::string &folder, const std::string &title) {
        auto record = Record(folder, title);
        auto container = user_.FindItem(Frame(folder), [](const DisplayItem &item) {
            return item.kind == ItemKind::Container;
        });
        EXPECT_TRUE(record && container) << title;
        return record && container
                   ? Point{record->rect.x - container->rect.x, record->rect.y - container->rect.y}
                   : Point{};
    };
    struct Case {
        const char *folder, *title;
        int dx, dy; // how far it is dragged
    } cases[] = {{"Programs", "Clock", 150, 70}, {"Desktop", "Games", 30, 420}};
    std::vector<std::pair<Point, Point>> places;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        Point before = at(c.folder, c.title);
        Point from = RecordPoint(c.folder, c.title);
        Drag(from, {from.x + c.dx, from.y + c.dy});
        EXPECT_EQ(BoxText(), "");
        Point after = at(c.folder, c.title);
        EXPECT_EQ(after.x, before.x + c.dx);
        EXPECT_EQ(after.y, before.y + c.dy);
        places.emplace_back(after, Point{});
    }
    EXPECT_EQ(FolderOf("Clock"), "Programs");
    // The icon without a place fills the first cell, which Clock left.
    Point sleeper = at("Programs", "Sleeper");

    // The next run shows them where they were put.
    ASSERT_NO_FATAL_FAILURE(Start());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Point now = at(cases[i].folder, cases[i].title);
        EXPECT_EQ(now.x, places[i].first.x) << cases[i].title;
        EXPECT_EQ(now.y, places[i].first.y) << cases[i].title;
    }
    Point sleeperNow = at("Programs", "Sleeper");
    EXPECT_EQ(sleeperNow.x, sleeper.x);
    EXPECT_EQ(sleeperNow.y, sleeper.y);
}

TEST_F(DragAndDropTest, IconsWithoutAPlaceAreLaidOutClearOfThePlacedOnes)
{
    // Sleeper put a little off the first cell, where Clock lies: Clock makes way.
    auto clock = Record("Programs", "Clock");
    ASSERT_TRUE(clock);
    Point from = RecordPoint("Programs", "Sleeper");
    Point onto = RecordPoint("Programs", "Clock");
    Drag(from, {onto.x + 10, onto.y + 5});
    auto sleeper = Record("Programs", "Sleeper");
    clock = Record("Programs", "Clock");
    ASSERT_TRUE(sleeper && clock);
    const screen::Rect &a = sleeper->rect, &b = clock->rect;
    // Held by its middle, it lies where the pointer let go of it.
    Point placed = user_.backend->ToScreen(Frame("Programs"), {a.x, a.y});
    EXPECT_EQ(placed.x, onto.x + 10 - a.cx / 2);
    EXPECT_EQ(placed.y, onto.y + 5 - a.cy / 2);
    EXPECT_FALSE(a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy)
        << "Clock lies under the placed Sleeper";
    EXPECT_EQ(FolderOf("Sleeper"), "Programs");
}

TEST_F(DragAndDropTest, TheMoveKeepsWhatAnotherProcessStoredMeanwhileAndTheObjectsOpenViews)
{
    // Clock is live in this process with its notebook open...
    user_.Click(RecordPoint("Programs", "Clock"), 3, 1000);
    Settle();
    ASSERT_TRUE(win::host::PickMenuItem(win::host::QueryActive(), desktop::screen::kOpenSettings));
    HWND notebook = win::host::QueryActive();
    // ...when another process ticks one of its options.
    ASSERT_EQ(Run({"settings", "Clock", "--close-on-run", "on"}).exitCode, 0);
    Drag(RecordPoint("Programs", "Clock"), Background("Desktop"));
    EXPECT_EQ(FolderOf("Clock"), "Desktop");
    EXPECT_EQ(StoredFlags("Clock"), Bytes(2));
    EXPECT_TRUE(WinIsWindow(0, notebook)) << "the move closed the object's notebook";
}

TEST_F(DragAndDropTest, ADropThatCannotBeDoneIsRefusedInABoxAndTheIconsStay)
{
    ASSERT_NO_FATAL_FAILURE(OpenFolder("Games"));
    struct Case {
        const char *what;
        Point from, to;
        const char *says;
    } cases[] = {
        {"a folder into its own window", RecordPoint("Desktop", "Games"), Background("Games"),
         "the folder \"Games\" cannot be put into itself"},
        {"a folder onto another's icon", RecordPoint("Desktop", "Games"),
         RecordPoint("Desktop", "Programs"),
         "the folder \"Games\" cannot be put into the folder \"Programs\": folders lie on the "
         "desktop"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Press(c.from);
        MoveTo({c.from.x + 20, c.from.y + 20});
        MoveTo(c.to);
        EXPECT_EQ(user_.backend->PointerShown(), PointerShape::NoDrop);
        Release();
        EXPECT_EQ(user_.backend->PointerShown(), PointerShape::Arrow);
        EXPECT_EQ(BoxText(), c.says);
        for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
            if (win::host::QueryMessageBox(hwnd))
                WinSendMsg(hwnd, WM_CLOSE, 0, 0);
    }
    Outcome listed = Run({"list"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(session_->Store().HasFolder("Games"));
    EXPECT_EQ(FolderOf("Clock"), "Programs");
}

TEST_F(DragAndDropTest, WhileDraggingThePointerAndAnOutlineShowWhatADropWouldDoAndEscapeCancels)
{
    Point from = RecordPoint("Programs", "Clock");
    Point over = RecordPoint("Desktop", "Games");
    Press(from);
    MoveTo({from.x + 3, from.y - 3}); // a click's wobble: no drag yet
    EXPECT_EQ(user_.backend->PointerShown(), PointerShape::Arrow);
    MoveTo({from.x + 20, from.y + 20});
    MoveTo(over);
    EXPECT_EQ(user_.backend->PointerShown(), PointerShape::Move);
    auto outline = user_.FindItem(Frame("Desktop"), [](const DisplayItem &item) {
        return item.kind == ItemKind::DragOutline;
    });
    ASSERT_TRUE(outline) << "no outline follows the pointer";
    // The icon's outline, held where it was grabbed: in its middle.
    auto record = Record("Programs", "Clock");
    ASSERT_TRUE(record);
    Point at = user_.backend->ToScreen(Frame("Desktop"), {outline->rect.x, outline->rect.y});
    EXPECT_EQ(over.x - at.x, record->rect.cx / 2);
    EXPECT_EQ(over.y - at.y, record->rect.cy / 2);
    EXPECT_EQ(outline->rect.cx, record->rect.cx);
    // Over the window it comes from, only the icon's own place would change.
    MoveTo(RecordPoint("Programs", "Sleeper"));
    EXPECT_EQ(user_.backend->PointerShown(), PointerShape::Move);
    EXPECT_FALSE(user_.FindItem(Frame("Desktop"), [](const DisplayItem &item) {
        return item.kind == ItemKind::DragOutline;
    })) << "the outline stays behind in a window the pointer left";
    MoveTo(over);
    user_.Press(VK_ESC);
    EXPECT_EQ(user_.backend->PointerShown(), PointerShape::Arrow);
    EXPECT_FALSE(user_.FindItem(Frame("Desktop"), [](const DisplayItem &item) {
        return item.kind == ItemKind::DragOutline;
    }));
    Release();
    EXPECT_EQ(FolderOf("Clock"), "Programs");
    EXPECT_EQ(BoxText(), "");
    EXPECT_TRUE(Frame("Programs")) << "Escape went on to the window";
}

TEST_F(DragAndDropTest, ClicksAndDoubleClicksWithALittleWobbleStayWhatTheyWere)
{
    // Shift held through a double-click closes the folder and runs the program, even when the
    // hand moved the mouse a pixel or two between the clicks.
    Point sleeper = RecordPoint("Programs", "Sleeper");
    user_.Key(VK_SHIFT, true);
    Press(sleeper);
    MoveTo({sleeper.x + 2, sleeper.y + 1});
    Release();
    user_.Button(1, true, 40);
    Settle();
    user_.Button(1, false);
    Settle();
    user_.Key(VK_SHIFT, false);
    EXPECT_FALSE(Frame("Programs")) << "the folder stayed open";
    EXPECT_EQ(FolderOf("Sleeper"), "Programs");
    bool runs = false;
    for (HWND hwnd : win::host::QueryChildren(HWND_DESKTOP))
        runs = runs ||
               (shell::ProcessOfView(hwnd) && win::host::QueryWindowInfo(hwnd)->text == "Sleeper");
    EXPECT_TRUE(runs) << "the program did not start";
}

} // namespace
} // namespace wpt
