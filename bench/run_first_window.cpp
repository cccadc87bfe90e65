// `wpdesk run` from its start to the first window it maps, on an X server of its own: each of RUNS
// starts of wpdesk on the desktop DIRECTORY is timed from the spawn to the MapNotify of its first
// top-level window larger than a pixel (the desktop window, which without a window manager is
// override-redirect), and ended with SIGTERM. Prints the medians of the wall time and of the CPU
// wpdesk had used by then (its main thread's, from /proc/PID/schedstat), and the extremes.
// Usage: run_first_window RUNS WPDESK DIRECTORY
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "x11drv/private_server.h"

extern char **environ;

namespace {

bool LargerThanAPixel(Display *display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) &&
           (attributes.width > 1 || attributes.height > 1);
}

// Milliseconds the process's main thread has run, or -1 when they cannot be read.
double CpuMs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    in >> ns;
    return in ? ns / 1e6 : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s RUNS WPDESK DIRECTORY\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::string error;
    auto server = x11drv::PrivateServer::Start(error);
    if (!server) {
        std::fprintf(stderr, "run_first_window: %s\n", error.c_str());
        return 1;
    }
    Display *display = XOpenDisplay(server->Name().c_str());
    if (!display) {
        std::fprintf(stderr, "run_first_window: cannot open %s\n", server->Name().c_str());
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    setenv("DISPLAY", server->Name().c_str(), 1);

    char *const wpdeskArgv[] = {argv[2], const_cast<char *>("--desktop"), argv[3],
                                const_cast<char *>("run"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        XSync(display, True); // no event of an earlier run counts
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[2], &actions, nullptr, wpdeskArgv, environ) != 0) {
            std::perror("run_first_window: posix_spawn");
            return 1;
        }
        XEvent event;
        for (;;) {
            XNextEvent(display, &event);
            if (event.type != MapNotify)
                continue;
            auto mapped = std::chrono::steady_clock::now();
            double used = CpuMs(pid);
            if (!LargerThanAPixel(display, event.xmap.window))
                continue;
            wall.push_back(std::chrono::duration<double, std::milli>(mapped - start).count());
            cpu.push_back(used);
            break;
        }
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "run_first_window: wpdesk run ended with status %d\n", status);
            return 1;
        }
    }
    XCloseDisplay(display);
    std::printf("wpdesk run, start to first window mapped (%d runs): median %.1f ms wall "
                "(%.1f .. %.1f), %.1f ms CPU of its main thread by then\n",
                runs, Median(wall), *std::min_element(wall.begin(), wall.end()),
                *std::max_element(wall.begin(), wall.end()), Median(cpu));
    return 0;
}
