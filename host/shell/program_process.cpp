#include "shell/program_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "base/printable_text.h"
#include "shell/shell_host.h"

extern char **environ;

namespace shell {
namespace {

// Processes started here and, once reaped, their wait status.
struct Processes {
    std::mutex mutex;
    std::condition_variable ended;
    std::map<pid_t, std::optional<int>> status;
};

// Never destroyed: a watcher thread may still be waiting for its process when the host's
// process exits.
Processes &TheProcesses()
{
    static Processes *processes = new Processes;
    return *processes;
}

// One thread per process waits for exactly that process, so that a child the desktop started in
// some other way is never reaped here behind its back.
void Watch(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        Processes &processes = TheProcesses();
        std::lock_guard lock(processes.mutex);
        processes.status[pid] = status;
        processes.ended.notify_all();
    }).detach();
}

// A setting of posix_spawn that lives for the start of one program.
template <typename T, int (*Init)(T *), int (*Destroy)(T *)> class SpawnSetting
{
  public:
    SpawnSetting() { Init(&value_); }
    ~SpawnSetting() { Destroy(&value_); }
    SpawnSetting(const SpawnSetting &) = delete;
    SpawnSetting &operator=(const SpawnSetting &) = delete;
    T *get() { return &value_; }

  private:
    T value_;
};
using FileActions = SpawnSetting<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                                 posix_spawn_file_actions_destroy>;
using SpawnAttributes =
    SpawnSetting<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

// Why the last program could not be started, until the desktop asks.
std::string &StartError()
{
    static std::string error;
    return error;
}

// Where started programs write; -1 for the desktop's own output.
int &ProgramOutput()
{
    static int fd = -1;
    return fd;
}

std::nullopt_t CannotStart(std::string why)
{
    StartError() = std::move(why);
    return std::nullopt;
}

std::nullopt_t CannotEnter(const std::string &directory, int reason)
{
    return CannotStart("cannot enter the startup directory " + text::Quoted(directory) + ": " +
                       std::strerror(reason));
}

// The system's reason, with what it means for a program that is started by name.
std::nullopt_t CannotRun(const std::string &program, int reason)
{
    std::string meaning = reason == ENOENT    ? "program not found ("
                          : reason == EACCES  ? "not an executable program ("
                          : reason == ENOEXEC ? "not a program this system runs ("
                                              : "(";
    return CannotStart("cannot start " + text::Quoted(program) + ": " + meaning +
                       std::strerror(reason) + ")");
}

// Why the directory cannot be the working directory of a program (errno), or 0.
int EntryProblem(const std::string &directory)
{
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return access(directory.c_str(), X_OK) != 0 ? errno : 0;
}

} // namespace

std::vector<std::string> SplitParameters(const std::string &parameters)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false, quoted = false;
    for (char c : parameters) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::optional<pid_t> StartProgram(const ProgramDetails &details)
{
    StartError().clear();
    if (details.program.empty())
        return CannotStart("the object names no program");
    // Checked here, where the reason can be told apart from the program's own.
    if (!details.startupDir.empty())
        if (int reason = EntryProblem(details.startupDir))
            return CannotEnter(details.startupDir, reason);
    std::vector<std::string> arguments = SplitParameters(details.parameters);
    arguments.insert(arguments.begin(), details.program);
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // A program runs apart from the desktop, as a launcher starts it: in a session of its own,
    // so that the terminal's signals and input are not its, reading nothing from standard input.
    FileActions actions;
    SpawnAttributes attributes;
    if (int reason = posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID))
        return CannotRun(details.program, reason);
    if (int reason =
            posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0))
        return CannotRun(details.program, reason);
    if (int output = ProgramOutput(); output >= 0)
        for (int stream : {STDOUT_FILENO, STDERR_FILENO})
            if (int reason = posix_spawn_file_actions_adddup2(actions.get(), output, stream))
                return CannotRun(details.program, reason);
    if (!details.startupDir.empty())
        if (int reason =
                posix_spawn_file_actions_addchdir_np(actions.get(), details.startupDir.c_str()))
            return CannotEnter(details.startupDir, reason);
    pid_t pid = 0;
    // The program is run directly, never through a shell: its name and parameters are data.
    if (int reason = posix_spawnp(&pid, details.program.c_str(), actions.get(), attributes.get(),
                                  argv.data(), environ))
        return CannotRun(details.program, reason);
    {
        Processes &processes = TheProcesses();
        std::lock_guard lock(processes.mutex);
        processes.status[pid] = std::nullopt;
    }
    Watch(pid);
    return pid;
}

void SetProgramOutput(int fd)
{
    ProgramOutput() = fd;
}

std::string TakeProgramStartError()
{
    return std::exchange(StartError(), {});
}

std::optional<int> WaitForProgram(pid_t pid, std::optional<std::chrono::milliseconds> timeout)
{
    Processes &processes = TheProcesses();
    std::unique_lock lock(processes.mutex);
    auto known = [&] { return processes.status.find(pid); };
    if (known() == processes.status.end())
        return std::nullopt;
    auto ended = [&] { return known()->second.has_value(); };
    if (timeout)
        processes.ended.wait_for(lock, *timeout, ended);
    else
        processes.ended.wait(lock, ended);
    return known()->second;
}

} // namespace shell
