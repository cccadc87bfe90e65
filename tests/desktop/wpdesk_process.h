// wpdesk run as a user runs it: a process of its own with an argument vector, its standard input
// fed, its standard output and error captured, its exit status kept.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace wpt
{

struct Outcome {
    int exitCode = -1; // -1 when the process did not end by itself
    std::string out;
    std::string err;
};

class WpdeskProcess
{
  public:
    // Starts wpdesk with `args`; `environment` entries ("NAME=value") replace or add variables.
    WpdeskProcess(const std::vector<std::string> &args, std::string input = {},
                  const std::vector<std::string> &environment = {});
    WpdeskProcess(const WpdeskProcess &) = delete;
    WpdeskProcess &operator=(const WpdeskProcess &) = delete;
    ~WpdeskProcess();

    pid_t Pid() const { return pid_; }
    // Feeds the input, reads both outputs to their end and waits for the exit; a process still
    // running after a generous time is killed.
    Outcome Wait();

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string input_;
};

inline Outcome RunWpdesk(const std::vector<std::string> &args, const std::string &input = {},
                         const std::vector<std::string> &environment = {})
{
    return WpdeskProcess(args, input, environment).Wait();
}

} // namespace wpt
