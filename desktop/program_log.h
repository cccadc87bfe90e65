// The log beside the desktop that takes the output of the programs wpdesk starts while no person
// is shown wpdesk's own output (it goes to a pipe or a file): a program then never holds its
// caller's pipe open, and what it says can still be found. The log is the user's alone, and kept
// short: past its size it becomes programs.log.1, replacing the one before.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace desktop {

inline constexpr const char *kProgramLogName = "programs.log";

class ProgramLog {
  public:
    // Opens (or makes) the log in the desktop's directory, turned over first when it is long.
    static std::unique_ptr<ProgramLog> Open(const std::filesystem::path &directory,
                                            std::string &error);
    ~ProgramLog();
    ProgramLog(const ProgramLog &) = delete;
    ProgramLog &operator=(const ProgramLog &) = delete;

    int Descriptor() const { return fd_; }
    const std::filesystem::path &File() const { return file_; }
    // A line with the time that says whose output follows.
    void Begin(const std::string &what);

  private:
    ProgramLog(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    int fd_;
    std::filesystem::path file_;
};

// Whether wpdesk's standard output and error both go to a terminal, where a person sees what a
// program writes there too.
bool OutputIsShown();

} // namespace desktop
