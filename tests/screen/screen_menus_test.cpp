// The pop-up menus of the screen session: an object's, a folder's, and that of a window's empty
// space, with what each offers, as the user asks for them through the window system.
#include <string>
#include <vector>

#include "screen_session_fixture.h"

namespace wpt {
namespace {

// The items of a menu in one line: "Open>[Settings,Program]|Rename|Copy|Delete".
std::string Outline(const std::vector<win::host::MenuItem> &items, const char *between = "|")
{
    std::string line;
    for (const win::host::MenuItem &item : items) {
        line += (line.empty() ? "" : between) + item.text;
        if (!item.submenu.empty())
            line += ">[" + Outline(item.submenu, ",") + "]";
    }
    return line;
}

class ScreenMenus : public ScreenSessionTest {};

TEST_F(ScreenMenus, EveryIconAndTheEmptySpaceOfEveryWindowHaveTheirMenu)
{
    OpenPrograms();
    const struct {
        const char *name;
        const char *folder;
        const char *record; // null: the window's empty space
        const char *menu;
    } cases[] = {
        {"a program object", "Programs", "Clock", "Open>[Settings,Program]|Rename|Copy|Delete"},
        {"an object on the desktop", "Desktop", "Note",
         "Open>[Settings,Program]|Rename|Copy|Delete"},
        {"a folder", "Desktop", "Programs", "Open|Delete"},
        {"a folder window's empty space", "Programs", nullptr, "New program|New folder"},
        {"the desktop's empty space", "Desktop", nullptr, "New program|New folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HWND container = Container(c.folder);
        if (c.record) {
            ASSERT_TRUE(win::host::RecordMenu(container, Index(c.folder, c.record), false));
        } else {
            ASSERT_TRUE(win::host::SelectRecord(container, 0));
            ASSERT_TRUE(win::host::BackgroundMenu(container, true));
            EXPECT_EQ(win::host::QueryContainer(container)->selection, -1)
                << "the selection stays on a record the menu is not about";
        }
        HWND menu = win::host::QueryActive();
        auto info = win::host::QueryMenu(menu);
        ASSERT_TRUE(info) << "no menu opened";
        EXPECT_EQ(Outline(info->items), c.menu);
        WinDestroyWindow(menu);
    }
}

TEST_F(ScreenMenus, AFoldersOpenOpensItsWindow)
{
    ASSERT_FALSE(Frame("Programs"));
    Pick("Desktop", "Programs", desktop::screen::kOpenFolder);
    EXPECT_TRUE(Frame("Programs"));
    EXPECT_EQ(win::host::QueryActive(), Frame("Programs"));
}

} // namespace
} // namespace wpt
