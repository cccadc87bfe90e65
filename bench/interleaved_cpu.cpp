// Two commands run by turns, RUNS times each after a few runs to warm the caches, each with its
// output thrown away; prints the median CPU time of each (user + system, as wait4 reports it for
// the child) and its median wall time, and the ratio of the CPU medians. Taking turns keeps
// whatever else the machine does from falling on one command alone.
// Usage: interleaved_cpu RUNS NAME_A NAME_B -- COMMAND_A... -- COMMAND_B...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int kWarmup = 5;

struct Run {
    double cpuMs;
    double wallMs;
};

// Runs the command to its end; exits the benchmark when it cannot or it fails.
Run RunOnce(const std::vector<char *> &argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (rc != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "interleaved_cpu: %s failed\n", argv[0]);
        std::exit(1);
    }
    auto wall = std::chrono::steady_clock::now() - start;
    auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime),
            std::chrono::duration<double, std::milli>(wall).count()};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> commands[2];
    int part = -1;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0 && part < 1)
            ++part;
        else if (part >= 0)
            commands[part].push_back(argv[i]);
    }
    int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc < 4 || runs <= 0 || commands[0].empty() || commands[1].empty()) {
        std::fprintf(stderr,
                     "usage: interleaved_cpu RUNS NAME_A NAME_B -- COMMAND_A... -- COMMAND_B...\n");
        return 2;
    }
    for (auto &command : commands)
        command.push_back(nullptr);
    std::vector<double> cpu[2], wall[2];
    for (int i = 0; i < kWarmup + runs; ++i)
        for (int which : {0, 1}) {
            Run run = RunOnce(commands[which]);
            if (i < kWarmup)
                continue;
            cpu[which].push_back(run.cpuMs);
            wall[which].push_back(run.wallMs);
        }
    for (int which : {0, 1})
        std::printf("%-44s %8.3f ms CPU %8.3f ms wall (medians of %d)\n", argv[2 + which],
                    Median(cpu[which]), Median(wall[which]), runs);
    std::printf("%-44s %8.2fx\n", (std::string(argv[2]) + " / " + argv[3]).c_str(),
                Median(cpu[0]) / Median(cpu[1]));
    return 0;
}
