// wpdesk on a pseudo-terminal, as a person at a terminal runs it: keys are typed into it and
// what it shows is read back.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace wpt {

class TerminalProcess {
  public:
    explicit TerminalProcess(const std::vector<std::string> &argv);
    TerminalProcess(const TerminalProcess &) = delete;
    TerminalProcess &operator=(const TerminalProcess &) = delete;
    ~TerminalProcess(); // a process still running is killed

    // Types `keys` once the program edits a line (the terminal is out of line mode).
    void Type(const std::string &keys);
    // Types `keys` at once, into the terminal's own line mode, as a program that reads plain
    // lines gets them.
    void TypePlain(const std::string &keys);
    // Reads what the terminal shows until `part` appears after what earlier calls consumed;
    // false when the process ended or took too long first. Consumes up to the end of `part`.
    bool WaitFor(const std::string &part,
                 std::chrono::milliseconds patience = std::chrono::seconds(20));
    // Everything shown since the last WaitFor consumed, with what is read until the process
    // ends.
    std::string Rest();
    // The exit code once the process ends (-1 if it does not within the patience).
    int Wait();

  private:
    bool ReadSome(std::chrono::milliseconds patience);

    pid_t pid_ = -1;
    int terminal_ = -1;
    std::string shown_;
    std::size_t consumed_ = 0;
};

} // namespace wpt
