// A program run as a separate process, the way a user or the shell starts one: an argument
// vector and no shell in between, its standard input fed, its standard output and error
// captured, its exit status kept.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace wpt {

struct ProcessResult {
    int exitCode = -1; // -1 when the process could not start or did not end by itself
    std::string out;
    std::string err;
};

class ChildProcess {
  public:
    // Starts argv[0] with `argv`; `environment` entries ("NAME=value") replace or add variables.
    explicit ChildProcess(const std::vector<std::string> &argv, std::string input = {},
                          const std::vector<std::string> &environment = {});
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    ~ChildProcess();

    pid_t Pid() const { return pid_; }
    // For a conversation with the process: writes `text` to its standard input now, and reads
    // its standard output until `part` has appeared (false when it ended or took too long
    // first). What was read is kept for Wait's result.
    bool Send(const std::string &text);
    bool ReadOutputUntil(const std::string &part);
    // Feeds the input, reads both outputs to their end and waits for the exit; a process still
    // running after a generous time is killed.
    ProcessResult Wait();

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string input_;
    std::string outputSoFar_;
};

inline ProcessResult RunProcess(const std::vector<std::string> &argv, std::string input = {},
                                const std::vector<std::string> &environment = {})
{
    return ChildProcess(argv, std::move(input), environment).Wait();
}

} // namespace wpt
