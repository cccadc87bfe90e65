/*
 * Runs a window manager as a child process and judges it ready by what it does, not by what it
 * announces. Start spawns the program with DISPLAY replaced, opens a connection of its own and
 * polls a small mapped window until it is framed, the child ends or the time is up. Once spawned,
 * the process belongs to a WindowManagerProcess, so a later failure stops and reaps it just as
 * normal destruction does.
 */
#include "window_manager_process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

extern char **environ;

namespace wpt {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(15);

// A manager has taken the screen when it frames a window that is mapped: it may take
// SubstructureRedirect on the root, or announce itself, some time before it handles a map.
class Probe {
  public:
    explicit Probe(Display *display) : display_(display)
    {
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        // Where it goes is said: twm has the user place a window that does not say it, and
        // holds the whole server until then.
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.width = hints.height = 10;
        // Set before the map, because a manager reads the hints when it handles the map request.
        XSetWMNormalHints(display, window_, &hints);
        XMapWindow(display, window_);
        XFlush(display);
    }
    ~Probe()
    {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    bool Framed() const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        bool queried = XQueryTree(display_, window_, &root, &parent, &children, &count);
        if (children)
            XFree(children);
        // An unmanaged top-level window is a child of the root; framing gives it another parent. A
        // manager that never reparents windows would therefore count as not started.
        return queried && parent != root;
    }

  private:
    Display *display_;
    Window window_;
};

void Stop(pid_t pid)
{
    // 0 stands for no process; kill with 0 would signal the caller's whole process group.
    if (pid == 0)
        return;
    kill(pid, SIGTERM);
    // Reaps the child so no zombie is left, trying again when a signal interrupts the wait.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

std::unique_ptr<WindowManagerProcess> WindowManagerProcess::Start(const std::string &name,
                                                                  const std::string &display,
                                                                  bool &missing, std::string &error)
{
    missing = false;
    std::string program = name;
    char *argv[] = {program.data(), nullptr};
    std::vector<std::string> variables{"DISPLAY=" + display};
    for (char **variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "DISPLAY=", 8) != 0)
            variables.push_back(*variable);
    // These pointers reach into the strings of variables, so they are collected only once that
    // vector has stopped growing.
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, name.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (rc != 0) {
        missing = rc == ENOENT;
        error = missing ? name + " is not installed (Debian package " + name + ")"
                        : "cannot start " + name + ": " + std::strerror(rc);
        return nullptr;
    }
    std::unique_ptr<WindowManagerProcess> manager(new WindowManagerProcess(pid));
    Display *watch = XOpenDisplay(display.c_str());
    if (!watch) {
        error = "cannot connect to " + display;
        return nullptr;
    }
    auto limit = std::chrono::steady_clock::now() + kStartLimit;
    bool managing = false;
    {
        // The inner scope destroys the probe's window while its connection is still open.
        Probe probe(watch);
        while (!(managing = probe.Framed()) && std::chrono::steady_clock::now() < limit) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                // A reaped pid may be given to another process, so the destructor must not signal
                // it.
                manager->pid_ = 0; // ended, and reaped
                break;
            }
            poll(nullptr, 0, 20);
        }
    }
    XCloseDisplay(watch);
    if (!managing) {
        error = name + " did not take the screen";
        return nullptr;
    }
    return manager;
}

WindowManagerProcess::~WindowManagerProcess()
{
    Stop(pid_);
}

} // namespace wpt
