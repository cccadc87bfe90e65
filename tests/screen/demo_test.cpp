// The tour on a screen: shown on the display there is, or pictured on a screen in memory.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "desktop_fixture.h"
#include "screen_user.h"

namespace wpt {
namespace {

// The width and height in a PNG's header, or nothing for a file that is no PNG.
std::optional<std::pair<unsigned, unsigned>> PngSize(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char *>(header), sizeof header) ||
        std::string(reinterpret_cast<char *>(header) + 1, 3) != "PNG")
        return std::nullopt;
    auto big = [&](int at) {
        return unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 |
               unsigned(header[at + 2]) << 8 | unsigned(header[at + 3]);
    };
    return std::pair{big(16), big(20)};
}

TEST(DemoOnScreen, PicturesEveryStepWithoutAnXServer)
{
    ScratchDir tmp;
    const auto pictures = tmp.Path() / "pictures";
    // Without a display, and without Xvfb to start one: only the tour's programs can be found.
    ScratchDir bin;
    for (const char *program : {"true", "touch"})
        std::filesystem::create_symlink(std::filesystem::path("/usr/bin") / program,
                                        bin.Path() / program);
    Outcome demo =
        RunWpdesk({"demo", "--pictures", pictures.string()}, {},
                  {"TMPDIR=" + tmp.Path().string(), "DISPLAY=", "PATH=" + bin.Path().string()});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_FALSE(Contains(demo.out, "NOT AS EXPECTED")) << demo.out;
    std::set<std::string> written;
    for (const auto &entry : std::filesystem::directory_iterator(pictures)) {
        written.insert(entry.path().filename().string());
        EXPECT_EQ(PngSize(entry.path()), (std::pair{1024u, 768u})) << entry.path();
        EXPECT_TRUE(Contains(demo.out, "Picture: " + entry.path().string() + "\n"));
    }
    EXPECT_EQ(written,
              (std::set<std::string>{"1-folder-before-open.png", "2-folder-after-open.png",
                                     "3-folder-page-1.png", "4-folder-page-2.png", "5-key-list.png",
                                     "6-rename.png", "7-program-page.png"}));
    // The tour's desktop is gone; the pictures stay.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()), {}), 1);
}

TEST(DemoOnScreen, PicturesWhereNoDirectoryCanBeMadeSaySoInOneLine)
{
    ScratchDir tmp;
    const std::string file = tmp.Write("pictures", "a file, not a directory");
    Outcome demo =
        RunWpdesk({"demo", "--pictures", file}, {}, {"TMPDIR=" + tmp.Path().string(), "DISPLAY="});
    EXPECT_EQ(demo.exitCode, 1);
    EXPECT_TRUE(Contains(demo.err, "wpdesk: cannot make the directory " + file + ": ")) << demo.err;
    EXPECT_EQ(std::count(demo.err.begin(), demo.err.end(), '\n'), 1) << demo.err;
}

TEST(DemoOnScreen, ShowsTheTourOnTheDisplay)
{
    X11Session x;
    ASSERT_TRUE(x.Ready()) << x.Error();
    ScratchDir lists;
    ScreenUser user(x, lists.Path().string());
    ScratchDir tmp;
    WpdeskProcess demo({"demo"}, {},
                       {"TMPDIR=" + tmp.Path().string(), "DISPLAY=" + x.server->Name()});
    EXPECT_TRUE(user.WaitFor([&] { return user.Window("Programs") != 0; }, 30000))
        << "the folder window of the tour did not show";
    // Each desktop window the tour opens (it starts afresh between its parts) stays one X window
    // from step to step: each step shows for a pause, long enough to be seen here.
    std::map<std::string, std::set<unsigned long>> desktops; // by the window's handle
    user.WaitFor(
        [&] {
            if (unsigned long window = user.Window("Desktop"))
                desktops[x.Property(window, "_WP_HWND")].insert(window);
            siginfo_t info{};
            return waitid(P_PID, demo.Pid(), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                   info.si_pid == demo.Pid();
        },
        60000);
    EXPECT_FALSE(desktops.empty());
    for (const auto &[hwnd, windows] : desktops)
        EXPECT_EQ(windows.size(), 1u) << "the desktop window " << hwnd;
    Outcome ended = demo.Wait();
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_FALSE(Contains(ended.err, "wpdesk:")) << ended.err;
}

} // namespace
} // namespace wpt
