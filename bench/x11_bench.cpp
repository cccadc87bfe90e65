// The screen on a virtual X server of its own, against its floor in the same run:
// - process start to the first window mapped, against the start and end of a process that
//   loads the same libraries and does nothing;
// - a whole notebook page repainted (the page turned), against a call that finds nothing to do;
// - a click on a check box (XTest) until its new look is painted and the server has it, against
//   a pointer move that changes nothing, taken the same way.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "screen/screen.h"
#include "win/win.h"
#include "win/win_host.h"
#include "x11drv/private_server.h"
#include "x11drv/x11_driver.h"

extern char **environ;

namespace {

// The X server every benchmark here runs on, started at the first; its name, or "" when it did
// not start.
const std::string &ServerName()
{
    static std::string error;
    static std::unique_ptr<x11drv::PrivateServer> server = x11drv::PrivateServer::Start(error);
    static const std::string name = server ? server->Name() : "";
    return name;
}

pid_t Spawn(const char *argument)
{
    std::string display = "DISPLAY=" + ServerName();
    char *const argv[] = {const_cast<char *>(X11_FIRST_WINDOW), const_cast<char *>(argument),
                          nullptr};
    char *const envp[] = {display.data(), nullptr};
    pid_t pid = -1;
    posix_spawn(&pid, X11_FIRST_WINDOW, nullptr, nullptr, argv, envp);
    return pid;
}

void BM_ProcessStartToFirstWindowMapped(benchmark::State &state)
{
    Display *display = XOpenDisplay(ServerName().c_str());
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = Spawn("--window");
        XEvent event;
        do
            XNextEvent(display, &event);
        while (event.type != MapNotify || event.xmap.override_redirect);
        auto mapped = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(mapped - start).count());
        waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(display);
}

void BM_ProcessStartToExitFloor(benchmark::State &state)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        waitpid(Spawn("--nothing"), nullptr, 0);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// A notebook of two pages, each a page window with the controls of a settings page, in a
// frame on the screen; and a second connection that plays the user.
struct NotebookScreen {
    x11drv::Driver *driver = nullptr; // the screen's backend
    std::unique_ptr<screen::Screen> shown;
    Display *user = nullptr;
    HWND frame = 0, notebook = 0, checkBox = 0;
    ULONG pages[2] = {};

    NotebookScreen()
    {
        std::string error;
        auto backend = x11drv::Driver::Open(ServerName().c_str(), error);
        driver = backend.get();
        shown = std::make_unique<screen::Screen>(std::move(backend));
        user = XOpenDisplay(ServerName().c_str());
        HAB hab = WinInitialize(0);
        WinRegisterClass(hab, "BenchPage", WinDefWindowProc, 0, 0);
        ULONG flags = FCF_TITLEBAR;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WC_NOTEBOOK,
                                   "Tessik - Settings", 0, 0, 0, &notebook);
        WinSetWindowPos(frame, 0, 0, 0, 600, 460, SWP_SIZE);
        for (int i = 0; i < 2; ++i) {
            pages[i] = LONGFROMMR(WinSendMsg(notebook, BKM_INSERTPAGE, 0,
                                             MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON, BKA_LAST)));
            WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(pages[i]),
                       const_cast<char *>(i ? "Folder" : "Program"));
            WinSendMsg(notebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(pages[i]),
                       const_cast<char *>("Page 1 of 2"));
            HWND page = WinCreateWindow(notebook, "BenchPage", "", WS_VISIBLE, 0, 0, 500, 300,
                                        notebook, HWND_TOP, 1, nullptr, nullptr);
            WinCreateWindow(page, WC_STATIC, "Close folder upon", WS_VISIBLE | SS_GROUPBOX, 30, 100,
                            330, 140, page, HWND_BOTTOM, 10, nullptr, nullptr);
            HWND box = WinCreateWindow(page, WC_BUTTON, "opening settings notebook",
                                       WS_VISIBLE | BS_AUTOCHECKBOX, 50, 190, 280, 20, page,
                                       HWND_BOTTOM, 11, nullptr, nullptr);
            WinCreateWindow(page, WC_BUTTON, "executing program", WS_VISIBLE | BS_AUTOCHECKBOX, 50,
                            150, 280, 20, page, HWND_BOTTOM, 12, nullptr, nullptr);
            HWND list = WinCreateWindow(page, WC_COMBOBOX, "", WS_VISIBLE | CBS_DROPDOWNLIST, 50,
                                        40, 200, 24, page, HWND_BOTTOM, 13, nullptr, nullptr);
            WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), const_cast<char *>("F12"));
            WinSendMsg(list, LM_SELECTITEM, 0, MPFROMLONG(TRUE));
            WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pages[i]), MPFROMHWND(page));
            if (i == 1)
                checkBox = box;
        }
        WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(pages[1]), 0);
        Settle();
    }
    ~NotebookScreen()
    {
        WinDestroyWindow(frame);
        shown.reset();
        XCloseDisplay(user);
    }
    void Settle()
    {
        XSync(user, False);
        shown->ProcessEvents();
    }
};

void BM_NotebookPageRepainted(benchmark::State &state)
{
    NotebookScreen screen;
    int page = 1;
    for (auto _ : state) {
        page = 1 - page;
        WinSendMsg(screen.notebook, BKM_TURNTOPAGE, MPFROMLONG(screen.pages[page]), 0);
        screen.shown->ProcessEvents();
    }
}

void BM_NothingToRepaintFloor(benchmark::State &state)
{
    NotebookScreen screen;
    for (auto _ : state)
        screen.shown->ProcessEvents();
}

void BM_ClickToPicture(benchmark::State &state)
{
    NotebookScreen screen;
    auto list = screen.shown->DisplayList(screen.frame);
    int x = 0, y = 0;
    for (const ::screen::DisplayItem &item : list)
        if (item.kind == ::screen::ItemKind::CheckBox && item.hwnd == screen.checkBox) {
            Window child = 0;
            XTranslateCoordinates(screen.user, screen.driver->XWindowOf(screen.frame),
                                  DefaultRootWindow(screen.user), item.rect.x + 6,
                                  item.rect.y + item.rect.cy / 2, &x, &y, &child);
        }
    XTestFakeMotionEvent(screen.user, -1, x, y, CurrentTime);
    screen.Settle();
    for (auto _ : state) {
        USHORT before = *win::host::QueryCheckState(screen.checkBox);
        XTestFakeButtonEvent(screen.user, 1, True, CurrentTime);
        XTestFakeButtonEvent(screen.user, 1, False, CurrentTime);
        do
            screen.Settle();
        while (*win::host::QueryCheckState(screen.checkBox) == before);
    }
}

void BM_MoveToPictureFloor(benchmark::State &state)
{
    NotebookScreen screen;
    for (auto _ : state) {
        XTestFakeRelativeMotionEvent(screen.user, 0, 0, CurrentTime);
        screen.Settle();
    }
}

BENCHMARK(BM_ProcessStartToFirstWindowMapped)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartToExitFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotebookPageRepainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NothingToRepaintFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickToPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveToPictureFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
