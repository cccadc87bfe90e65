// Top-level windows on the screen: placed, titled, stacked as the model orders them, active,
// dragged by the title bar, and pictured.
#include <gtest/gtest.h>

#include <filesystem>

#include "container_frame.h"
#include "headless_session.h"

namespace {

using screen::DisplayItem;
using screen::ItemKind;

class WindowsOnScreen : public ::testing::Test {
  protected:
    void SetUp() override { hab = WinInitialize(0); }
    void TearDown() override { WinTerminate(hab); }

    std::optional<DisplayItem> TitleBar(HWND frame)
    {
        return x.FindItem(frame, [](const DisplayItem &i) { return i.kind == ItemKind::TitleBar; });
    }
    std::optional<unsigned long> TitleColour(HWND frame)
    {
        const DisplayItem bar = *TitleBar(frame);
        return x.backend->Pixel(frame, bar.rect.x + 2, bar.rect.y + 2);
    }

    wpt::HeadlessSession x;
    HAB hab = 0;
};

TEST_F(WindowsOnScreen, TitlesFollowTheFramesTextInCodePage437OrUtf8)
{
    HWND frame = wpt::ContainerFrame("Letters \xE9t\xE9"); // code page 437 bytes, no UTF-8
    x.Settle();
    EXPECT_EQ(x.backend->Title(frame), "Letters \u0398t\u0398");
    ASSERT_TRUE(WinSetWindowText(frame, "Drafts \xC3\xA9"));
    x.Settle();
    EXPECT_EQ(x.backend->Title(frame), "Drafts \u00e9");
    EXPECT_EQ(TitleBar(frame)->text, "Drafts \u00e9");
}

TEST_F(WindowsOnScreen, TheActiveFrameLooksActiveAndAClickActivatesAnother)
{
    HWND below = wpt::ContainerFrame("Below");
    HWND above = wpt::ContainerFrame("Above"); // made last: active
    ASSERT_TRUE(TitleBar(above) && TitleBar(below));
    EXPECT_TRUE(TitleBar(above)->state & screen::kActive);
    EXPECT_FALSE(TitleBar(below)->state & screen::kActive);
    auto activeColour = TitleColour(above);
    EXPECT_NE(activeColour, TitleColour(below));
    EXPECT_EQ(x.backend->Keyboard(), above);

    // The windows cascade, so the title bar of the one below shows beside the one above.
    DisplayItem bar = *TitleBar(below);
    bar.rect.cx = 8;
    x.Click(x.ScreenPoint(below, bar));
    EXPECT_EQ(win::host::QueryActive(), below);
    EXPECT_TRUE(TitleBar(below)->state & screen::kActive);
    EXPECT_FALSE(TitleBar(above)->state & screen::kActive);
    EXPECT_EQ(TitleColour(below), activeColour);
    EXPECT_EQ(x.backend->Keyboard(), below);
    EXPECT_EQ(x.backend->Stacking().front(), below);
}

TEST_F(WindowsOnScreen, WithoutAWindowManagerAFrameIsDraggedByItsTitleBar)
{
    HWND frame = wpt::ContainerFrame("Dragged");
    ASSERT_TRUE(TitleBar(frame));
    screen::Rect before = *x.backend->Placed(frame);
    screen::Point grab = x.ScreenPoint(frame, *TitleBar(frame));
    x.MoveTo(grab);
    x.Button(1, true);
    x.MoveTo({grab.x + 20, grab.y + 10});
    x.MoveTo({grab.x + 50, grab.y + 30});
    x.Button(1, false);
    x.MoveTo({grab.x + 90, grab.y + 90}); // the button is up: the frame stays
    screen::Rect after = *x.backend->Placed(frame);
    EXPECT_EQ(after.x, before.x + 50);
    EXPECT_EQ(after.y, before.y + 30);
}

TEST_F(WindowsOnScreen, TheDesktopWindowFillsTheScreenBelowTheOthersWhichFollowTheModel)
{
    HWND desktop = wpt::ContainerFrame("Desktop");
    HWND folder = wpt::ContainerFrame("Projects");
    HWND other = wpt::ContainerFrame("Letters");
    ASSERT_TRUE(WinSetWindowPos(desktop, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, folder));
    x.Settle();
    // Shown as a frame first, the window is made again to fill the screen.
    ASSERT_TRUE(win::host::SetBottomWindow(desktop));
    x.Settle();
    EXPECT_EQ(x.backend->Stacking(), (std::vector<HWND>{folder, other, desktop}));
    screen::Size screenSize = x.backend->ScreenSize();
    EXPECT_EQ(*x.backend->Placed(desktop), (screen::Rect{0, 0, screenSize.cx, screenSize.cy}));

    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, other));
    x.Settle();
    EXPECT_EQ(x.backend->Stacking().front(), other);
    // Working in the desktop window does not bring it over the others.
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, desktop));
    ASSERT_TRUE(TitleBar(desktop)->state & screen::kActive);
    EXPECT_EQ(x.backend->Stacking().back(), desktop);
}

TEST_F(WindowsOnScreen, PicturesOfAWindowAndOfTheScreenAreWritten)
{
    HWND frame = wpt::ContainerFrame("Pictured");
    ASSERT_TRUE(TitleBar(frame));
    std::filesystem::path png = testing::TempDir() + "screen-picture.png";
    std::string error;
    ASSERT_TRUE(x.screen->WritePicture(frame, png, error)) << error;
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    ASSERT_TRUE(x.backend->WriteScreen(png, error)) << error;
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    std::filesystem::remove(png);
    EXPECT_FALSE(x.screen->WritePicture(0x7777, png, error));
    EXPECT_NE(error.find("no window"), std::string::npos) << error;
    EXPECT_FALSE(x.backend->WriteScreen("/nonexistent/screen.png", error));
    EXPECT_NE(error.find("/nonexistent/screen.png"), std::string::npos) << error;
}

} // namespace
